#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace tavi {

// A single-shot timer that a new start restarts. Tests replace it to drive
// time by hand.
class PauseTimer {
public:
    virtual ~PauseTimer() = default;
    // Calls fired once, wait from now; a start before then replaces the earlier one.
    virtual void start(std::chrono::milliseconds wait, std::function<void()> fired) = 0;
    virtual void stop() = 0;
};

// QTimer's, on the event loop of the thread that made it.
class QtPauseTimer : public PauseTimer {
public:
    QtPauseTimer();
    void start(std::chrono::milliseconds wait, std::function<void()> fired) override;
    void stop() override;

private:
    QTimer timer_;
    std::function<void()> fired_;
};

} // namespace tavi
