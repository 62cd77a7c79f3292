#include "app/WeekWallpaper.h"

#include "platform/Language.h"

#include "app/MainWindow.h"
#include "backgrounds/BackgroundList.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace tavi {

WeekWallpaper::WeekWallpaper(FolderPaths paths, const Clock &clock, Dialogs &dialogs, QWidget *owner,
                             std::function<WeekTexts()> week, std::function<Monitors()> monitors,
                             std::function<void(std::function<void()>)> report)
    : paths_(std::move(paths)), dialogs_(dialogs), owner_(owner), week_(std::move(week)), monitors_(std::move(monitors)),
      follower_(clock, std::make_unique<QtPauseTimer>(), [this, report = std::move(report)] { report([this] { redraw(); }); })
{
}

void WeekWallpaper::setSetter(SetWallpaper setter)
{
    desktop_.layout = [] { return MonitorLayout::One; };
    desktop_.set = [setter = std::move(setter)](const Wallpapers &wallpapers) {
        return setter(wallpapers.pictures.value(0).path);
    };
}

void WeekWallpaper::restore(const AutoWallpaper &state, bool readable)
{
    state_ = state;
    readable_ = readable;
}

void WeekWallpaper::apply(BackgroundList &backgrounds, const std::function<bool()> &mayApply)
{
    // Setting the wallpaper may wait in a nested event loop; the flow runs to its end first.
    if (applying_)
        return;
    applying_ = true;
    const auto done = qScopeGuard([this] { applying_ = false; });
    if (!mayApply())
        return;
    try {
        const QString background = backgrounds.entries.value(backgrounds.index);
        const ApplyResult applied =
            applyWeekToDesktop(week_(), backgrounds, paths_.picturesSlash(), monitors_(), desktop_);
        // What a redraw lays the week on until the next click.
        follower_.cancel();
        follower_.drawn();
        state_.background = background;
        state_.wallpaper = applied.wallpaper;
        keep();
    } catch (const WallpaperNotSet &error) {
        // The picture is ready but no way of showing it worked here: say so once, with where it lies.
        if (!failureShown_) {
            failureShown_ = true;
            dialogs_.showMessageBox(
                owner_, applicationTitleText(),
                QCoreApplication::translate("tavi", "无法在这个桌面上自动设置壁纸。\n合成好的图片保存在：\n%1\n可以手动把它设为桌面壁纸。")
                    .arg(error.picturePath));
        }
    } catch (const std::exception &) {
        // every other failure ends the apply without a word
    }
}

void WeekWallpaper::edited()
{
    if (state_.on && state_.applied())
        follower_.edited();
}

void WeekWallpaper::setOn(bool on)
{
    state_.on = on;
    if (!on)
        follower_.cancel();
    keep();
    if (refreshAtLogin_)
        refreshAtLogin_(on);
}

void WeekWallpaper::keep()
{
    if (readable_)
        AutoWallpaperFile(paths_.autoWallpaper()).write(state_);
}

void WeekWallpaper::redraw()
{
    if (!state_.on || !state_.applied())
        return;
    // An apply waits on the desktop: the redraw comes after it.
    if (applying_) {
        follower_.edited();
        return;
    }
    applying_ = true;
    const auto done = qScopeGuard([this] { applying_ = false; });
    // A wallpaper the user has chosen since is theirs: it is not drawn over.
    if (shown_ && !shown_(state_.wallpaper))
        return;
    try {
        redrawWeekOnDesktop(week_(), state_.background, paths_.picturesSlash(), monitors_(), desktop_);
    } catch (const std::exception &) {
        // Nobody asked for this one: a failure waits for the next click on "应用到桌面" to be told.
    }
}

} // namespace tavi
