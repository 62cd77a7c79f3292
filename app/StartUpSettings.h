#pragma once

#include "backgrounds/BackgroundList.h"
#include "formats/AutoWallpaperFile.h"
#include "formats/SettingsFiles.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavi {

class FolderPaths;

// What the start-up reads from the program folder's settings files, and the
// failures to report once, after the week has been loaded. A file that is
// missing is written with its default; one that exists but cannot be read
// counts as missing content and is never overwritten.
struct StartUpSettings {
    // Whether a login password is set. A missing password file is laid out
    // as the file that asks for none.
    static bool passwordIsSet(const FolderPaths &paths, QStringList &failures);
    // The other files: content.ini, configSetBg.ini, BGPicList.ini, FormSize.ini and AutoWallpaper.ini.
    static StartUpSettings read(const FolderPaths &paths, const QRect &screen, int todaysMonth);
    explicit StartUpSettings(const FolderPaths &paths);
    // The window's slot, bounds and month into FormSize.ini, for the next start. Throws FileError.
    static void saveWindow(const FolderPaths &paths, int slot, const QRect &bounds, int month);

    std::optional<QString> memo; // the memo box's text, when content.ini could be read
    ApplyQuestionSetting applyQuestion; // configSetBg.ini
    BackgroundList backgrounds;
    AutoWallpaper autoWallpaper;
    bool autoWallpaperReadable = true; // one that could not be read is never overwritten
    int slot = 1;
    QRect bounds;
    std::optional<int> month; // from FormSize.ini, when it names one
    QStringList failures;
};

} // namespace tavi
