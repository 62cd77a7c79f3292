#pragma once

#include "platform/PauseTimer.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

namespace tavi {

class Clock;

// When the wallpaper is drawn again after edits: once they have paused for
// kPause (each edit starts the pause anew, so nothing is drawn while the user
// types), and never sooner than kPause after the last drawing, a click on
// "应用到桌面" included. Whether to draw at all is the caller's to decide.
class WallpaperFollower {
public:
    static constexpr std::chrono::seconds kPause{10};

    WallpaperFollower(const Clock &clock, std::unique_ptr<PauseTimer> timer, std::function<void()> redraw);
    ~WallpaperFollower();

    void setTimer(std::unique_ptr<PauseTimer> timer);
    // The notes changed: the pause starts again.
    void edited();
    // The wallpaper was drawn now, by a redraw or an apply.
    void drawn();
    // Nothing waits any more (following was switched off).
    void cancel();
    bool waiting() const { return waiting_; }

private:
    void pauseOver();

    const Clock &clock_;
    std::unique_ptr<PauseTimer> timer_;
    std::function<void()> redraw_;
    QDateTime lastDrawn_;
    bool waiting_ = false;
};

} // namespace tavi
