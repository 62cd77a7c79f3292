#pragma once

#include "desktop/WallpaperSetter.h"
#include "notes/DayNote.h"
#include "platform/Monitors.h"
#include "wallpaper/WeekPicture.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace tavi {

struct BackgroundList;

// No way to set the wallpaper worked on this desktop; the finished picture lies at picturePath.
class WallpaperNotSet : public std::runtime_error {
public:
    WallpaperNotSet(const std::string &reason, QString picturePath)
        : std::runtime_error(reason), picturePath(std::move(picturePath))
    {
    }
    QString picturePath;
};

// Makes the picture at path the desktop wallpaper, stretched, and gives the
// way that worked; throws WallpaperNotSet when none did.
using SetWallpaper = std::function<QString(const QString &path)>;

// The desktop's own setter as a SetWallpaper.
SetWallpaper wallpaperThrough(WallpaperSetter &setter);

// The desktop as the apply needs it: what it does with several monitors, and
// how it is handed their pictures (throws WallpaperNotSet when no way worked).
struct DesktopWallpaper {
    std::function<MonitorLayout()> layout;
    std::function<QString(const Wallpapers &)> set;
};

// The desktop's own setter as a DesktopWallpaper.
DesktopWallpaper desktopWallpaperThrough(WallpaperSetter &setter);

// What the week's wallpaper was made from and how it was set.
struct ApplyResult {
    QString background; // the picture the notes were laid on
    QString wallpaper;  // the primary monitor's picture (Mix.bmp)
    QString method;     // the setter that worked
    QStringList pictures; // every monitor's picture, the primary's first
    QString spanned;      // the picture across the monitors, when the desktop spans them
};

// The week as the desktop wallpaper. Draws the week into pictureFolder's
// Content.bmp, takes the background at backgrounds.index from the folder,
// lays the week over it (30 rows down, 50 percent), writes the result as
// Mix.Jpg and that JPEG decoded as Mix.bmp, and makes Mix.bmp the wallpaper.
// The index moves down only when the wallpaper was set; a missing background
// moves it up instead and ends the apply. Throws on every failure
// (std::exception; WallpaperNotSet when no setter worked); the files written
// by then stay.
ApplyResult applyWeekToDesktop(const WeekTexts &week, BackgroundList &backgrounds, const QString &pictureFolder,
                               const SetWallpaper &setWallpaper, const ContentColours &colours = {});

// The same for each monitor, primary first (none known: as above, one
// picture the background's size). A monitor of W x H pixels at scale s gets
// the background stretched to W x H and the week drawn at s times its size,
// laid s times 30 rows down and s times 50 pixels in from the right. The
// primary's picture is Mix.Jpg and Mix.bmp, the others' Mix-2.bmp, Mix-3.bmp
// and so on, written straight from the blend; Content.bmp is the primary's
// week. A desktop that spans one picture across the monitors also gets
// Mix-span.bmp: each monitor's picture where the desktop lays it out.
ApplyResult applyWeekToDesktop(const WeekTexts &week, BackgroundList &backgrounds, const QString &pictureFolder,
                               const Monitors &monitors, const DesktopWallpaper &desktop,
                               const ContentColours &colours = {});

// The week laid again on the background an earlier apply used (its entry in
// the list, a file name in pictureFolder), as applyWeekToDesktop would, but
// with no list and so no index to move: the wallpaper follows the notes
// without stepping through the backgrounds. Throws as applyWeekToDesktop.
ApplyResult redrawWeekOnDesktop(const WeekTexts &week, const QString &background, const QString &pictureFolder,
                                const Monitors &monitors, const DesktopWallpaper &desktop,
                                const ContentColours &colours = {});

} // namespace tavi
