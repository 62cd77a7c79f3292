#include "app/StartUpSettings.h"

#include "formats/LineFile.h"
#include "formats/SettingsFiles.h"
#include "login/PasswordFile.h"
#include "platform/FolderPaths.h"

#include <QFileInfo>

namespace tavi {
namespace {

// Reads a settings file; an unreadable one counts as missing content but is
// not replaced, and the failure is reported with the others.
std::optional<QStringList> readAtStartUp(const QString &path, QStringList &failures, bool &exists)
{
    exists = QFileInfo::exists(path);
    try {
        return readLineFile(path);
    } catch (const FileError &error) {
        failures.append(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void writeAtStartUp(const QString &path, const QStringList &lines, QStringList &failures)
{
    try {
        writeLineFile(path, lines);
    } catch (const FileError &error) {
        failures.append(QString::fromUtf8(error.what()));
    }
}

// Laid out with its default when it does not exist; nothing when it cannot be read.
std::optional<QStringList> readOrLayOut(const QString &path, const QStringList &defaultLines, QStringList &failures)
{
    bool exists = false;
    std::optional<QStringList> lines = readAtStartUp(path, failures, exists);
    if (!lines && !exists)
        writeAtStartUp(path, defaultLines, failures);
    return lines;
}

} // namespace

bool StartUpSettings::passwordIsSet(const FolderPaths &paths, QStringList &failures)
{
    try {
        return PasswordFile(paths.password()).asksLogin(failures);
    } catch (const std::exception &) {
        return false; // a password file that cannot be read asks no login
    }
}

void StartUpSettings::saveWindow(const FolderPaths &paths, int slot, const QRect &bounds, int month)
{
    writeLineFile(paths.windowSettings(), windowSettingsLines(slot, bounds, QString::number(month)));
}

StartUpSettings::StartUpSettings(const FolderPaths &paths) : applyQuestion(paths.applyQuestion()) {}

StartUpSettings StartUpSettings::read(const FolderPaths &paths, const QRect &screen, int todaysMonth)
{
    StartUpSettings settings(paths);
    QStringList &failures = settings.failures;
    if (const std::optional<QStringList> lines = readOrLayOut(paths.memo(), {QString()}, failures))
        settings.memo = memoText(*lines);
    settings.applyQuestion.load(failures);
    try {
        settings.backgrounds.load(paths.backgroundList(), false);
    } catch (const std::exception &error) {
        failures.append(QString::fromUtf8(error.what()));
    }

    bool exists = false;
    if (const std::optional<QStringList> lines = readAtStartUp(paths.windowSettings(), failures, exists)) {
        const WindowSettings window = parseWindowSettings(*lines, screen);
        settings.slot = window.slot >= 1 && window.slot <= 5 ? window.slot : 1;
        settings.bounds = window.bounds;
        // A month that names none keeps today's: the week would be stored where nothing shows it.
        bool isNumber = false;
        const int month = window.month ? window.month->toInt(&isNumber) : 0;
        if (isNumber && month >= 1 && month <= 12)
            settings.month = month;
    } else {
        settings.bounds = defaultWindowBounds(screen);
    }
    try {
        settings.autoWallpaper = AutoWallpaperFile(paths.autoWallpaper()).read();
    } catch (const FileError &error) {
        settings.autoWallpaperReadable = false;
        failures.append(QString::fromUtf8(error.what()));
    }
    if (!exists) {
        writeAtStartUp(paths.windowSettings(),
                       windowSettingsLines(settings.slot, settings.bounds, QString::number(settings.month.value_or(todaysMonth))),
                       failures);
    }
    return settings;
}

} // namespace tavi
