#pragma once

#include <QString>

namespace tavi {

// Data/AutoWallpaper.ini, the one reader and writer of it: whether the
// wallpaper follows the notes (line 1, "1" or "0"), and what the last apply
// used, so that a redraw, in this run or at the next login, lays the week on
// the same background: the background's entry in the list (line 2) and the
// picture the desktop was given (line 3). GBK lines, as every settings file.
struct AutoWallpaper {
    bool on = true; // on unless the user switched it off
    QString background;
    QString wallpaper;

    // Whether the week has ever been applied (a redraw has something to follow).
    bool applied() const { return !background.isEmpty() && !wallpaper.isEmpty(); }
};

class AutoWallpaperFile {
public:
    explicit AutoWallpaperFile(QString path) : path_(std::move(path)) {}

    // A missing file, or a line that says nothing, keeps the default: on,
    // never applied. Throws FileError when the file cannot be read.
    AutoWallpaper read() const;
    // Replaces the file atomically. Throws FileError.
    void write(const AutoWallpaper &state) const;

private:
    QString path_;
};

} // namespace tavi
