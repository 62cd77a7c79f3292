/*
 * Reads and writes the main window's small settings files. FormSize.ini becomes a WindowSettings
 * in which each field that cannot be read takes a default worked out from the screen, and
 * windowSettingsLines gives the six lines back in the same order. ApplyQuestionSetting holds the
 * ask-before-wallpaper answer both in memory and in configSetBg.ini. memoText turns the lines of
 * content.ini into the memo box's text.
 */
#include "formats/SettingsFiles.h"

#include "formats/LineFile.h"

#include <QFileInfo>

#include <climits>

namespace tavi {
namespace {

// QWIDGETSIZE_MAX: no window is larger, and a position and a size this far
// out can be added without overflowing.
constexpr int kMaxExtent = 16777215;

// Gives nullopt for a missing line, for text that is not a base-10 integer once trimmed, and for a
// value outside [min, max]. For example " 42 " gives 42, while "4x" gives nullopt.
std::optional<int> integerAt(const QStringList &lines, qsizetype index, int min = INT_MIN, int max = INT_MAX)
{
    if (index >= lines.size())
        return std::nullopt;
    bool ok = false;
    const int value = lines[index].trimmed().toInt(&ok, 10);
    return ok && value >= min && value <= max ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QRect defaultWindowBounds(const QRect &screen)
{
    // With a 1920 x 1080 screen at (0, 0): left = (1920 - 906) / 2 = 507 and top = (1080 - 30 -
    // 540) / 2 = 255.
    const int left = screen.left() + (screen.width() - kDefaultWindowSize.width()) / 2;
    const int top = screen.top() + (screen.height() - kTaskbarAllowance - kDefaultWindowSize.height()) / 2;
    return QRect(QPoint(left, top), kDefaultWindowSize);
}

WindowSettings parseWindowSettings(const QStringList &lines, const QRect &screen)
{
    const QRect defaults = defaultWindowBounds(screen);
    // A size below one pixel or beyond any window counts as no number, like a position beyond any screen.
    const std::optional<int> fields[5] = {
        integerAt(lines, 0),
        integerAt(lines, 1, 1, kMaxExtent),
        integerAt(lines, 2, 1, kMaxExtent),
        integerAt(lines, 3, -kMaxExtent, kMaxExtent),
        integerAt(lines, 4, -kMaxExtent, kMaxExtent),
    };
    // complete starts true and turns false when any of the five fields is nullopt. The month plays
    // no part in it.
    WindowSettings settings;
    settings.slot = fields[0].value_or(1);
    settings.bounds = QRect(fields[3].value_or(defaults.left()), fields[4].value_or(defaults.top()),
                            fields[1].value_or(defaults.width()), fields[2].value_or(defaults.height()));
    for (const auto &field : fields)
        settings.complete = settings.complete && field.has_value();
    // An empty sixth line still yields an empty string rather than nullopt.
    if (lines.size() >= 6)
        settings.month = lines[5];
    return settings;
}

QStringList windowSettingsLines(int slot, const QRect &bounds, const QString &month)
{
    return {QString::number(slot), QString::number(bounds.width()), QString::number(bounds.height()),
            QString::number(bounds.left()), QString::number(bounds.top()), month};
}

bool askBeforeSetBg(const QStringList &lines)
{
    bool ok = false;
    // With an empty list ok stays false, so the answer is ask. "0" and "-3" both answer don't ask.
    const int value = lines.isEmpty() ? 0 : lines.first().trimmed().toInt(&ok, 10);
    return !ok || value > 0;
}

void ApplyQuestionSetting::load(QStringList &failures)
{
    // Reset first, so that a failed read leaves the answer at ask.
    asks_ = true;
    const bool exists = QFileInfo::exists(path_);
    try {
        if (const std::optional<QStringList> lines = readLineFile(path_)) {
            asks_ = askBeforeSetBg(*lines);
            return;
        }
    } catch (const FileError &error) {
        failures.append(QString::fromUtf8(error.what()));
    }
    // exists was taken before the read. A file that is there but cannot be read is left untouched;
    // only a missing file gets "1".
    if (exists)
        return;
    try {
        save(true);
    } catch (const FileError &error) {
        failures.append(QString::fromUtf8(error.what()));
    }
}

void ApplyQuestionSetting::save(bool ask)
{
    // Set before the write, so the answer holds even when the write throws.
    asks_ = ask;
    writeLineFile(path_, {ask ? QStringLiteral("1") : QStringLiteral("0")});
}

QString memoText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace tavi
