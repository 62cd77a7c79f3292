#pragma once

#include "app/WallpaperFollower.h"
#include "formats/AutoWallpaperFile.h"
#include "notes/DayNote.h"
#include "platform/FolderPaths.h"
#include "wallpaper/ApplyToDesktop.h"

#include <functional>
#include <memory>

class QWidget;

namespace tavi {

struct BackgroundList;
class Clock;
class Dialogs;

// The week on the desktop: "应用到桌面", and the redraw that follows the
// notes ("自动更新壁纸": once the week has been applied, it is drawn again on
// the same background when edits pause, see WallpaperFollower, while the
// desktop still shows the program's picture), kept in AutoWallpaper.ini.
class WeekWallpaper {
public:
    WeekWallpaper(FolderPaths paths, const Clock &clock, Dialogs &dialogs, QWidget *owner,
                  std::function<WeekTexts()> week, std::function<Monitors()> monitors,
                  std::function<void(std::function<void()>)> report);

    // How the wallpaper is set, whether the desktop still shows a picture
    // (true where that cannot be told), the switch of the redraw at login and
    // the pause's timer: the desktop's, or the tests' own.
    // One picture for all monitors, as large as the background.
    void setSetter(SetWallpaper setter);
    void setDesktop(DesktopWallpaper desktop) { desktop_ = std::move(desktop); }
    void setShown(std::function<bool(const QString &path)> shown) { shown_ = std::move(shown); }
    void setRefreshAtLogin(std::function<void(bool on)> switchTo) { refreshAtLogin_ = std::move(switchTo); }
    void setTimer(std::unique_ptr<PauseTimer> timer) { follower_.setTimer(std::move(timer)); }
    // What start-up read; a file that could not be read is never overwritten.
    void restore(const AutoWallpaper &state, bool readable);

    // The week onto the list's next background, once mayApply (the question)
    // says so; a setter that cannot be found is told once a run.
    void apply(BackgroundList &backgrounds, const std::function<bool()> &mayApply);
    // The notes changed: a redraw waits for the pause.
    void edited();
    void setOn(bool on);
    const AutoWallpaper &state() const { return state_; }
    bool redrawWaiting() const { return follower_.waiting(); }

private:
    void redraw();
    void keep();

    FolderPaths paths_;
    Dialogs &dialogs_;
    QWidget *owner_;
    std::function<WeekTexts()> week_;
    std::function<Monitors()> monitors_;
    DesktopWallpaper desktop_;
    std::function<bool(const QString &path)> shown_;
    std::function<void(bool on)> refreshAtLogin_;
    WallpaperFollower follower_;
    AutoWallpaper state_;
    bool readable_ = true;
    bool applying_ = false;
    bool failureShown_ = false; // told once per run
};

} // namespace tavi
