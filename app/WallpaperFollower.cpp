#include "app/WallpaperFollower.h"

#include "platform/Clock.h"
#include "platform/PauseTimer.h"

namespace tavi {

WallpaperFollower::WallpaperFollower(const Clock &clock, std::unique_ptr<PauseTimer> timer, std::function<void()> redraw)
    : clock_(clock), timer_(std::move(timer)), redraw_(std::move(redraw))
{
}

WallpaperFollower::~WallpaperFollower() = default;

void WallpaperFollower::setTimer(std::unique_ptr<PauseTimer> timer)
{
    timer_ = std::move(timer);
    if (waiting_)
        edited();
}

void WallpaperFollower::edited()
{
    waiting_ = true;
    timer_->start(kPause, [this] { pauseOver(); });
}

void WallpaperFollower::drawn()
{
    lastDrawn_ = clock_.now();
}

void WallpaperFollower::cancel()
{
    waiting_ = false;
    timer_->stop();
}

void WallpaperFollower::pauseOver()
{
    const std::chrono::milliseconds since(lastDrawn_.isValid() ? lastDrawn_.msecsTo(clock_.now()) : -1);
    // A clock set back counts as long ago: waiting for it to catch up could take hours.
    if (since >= std::chrono::milliseconds(0) && since < kPause) {
        timer_->start(kPause - since, [this] { pauseOver(); });
        return;
    }
    waiting_ = false;
    drawn(); // from its start: a redraw that waits on the desktop does not stretch the interval
    redraw_();
}

} // namespace tavi
