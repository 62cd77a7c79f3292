#include "platform/PauseTimer.h"

namespace tavi {

QtPauseTimer::QtPauseTimer()
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // Taken out first: the handler may start the timer again.
        const std::function<void()> fired = std::exchange(fired_, nullptr);
        if (fired)
            fired();
    });
}

void QtPauseTimer::start(std::chrono::milliseconds wait, std::function<void()> fired)
{
    fired_ = std::move(fired);
    timer_.start(wait);
}

void QtPauseTimer::stop()
{
    timer_.stop();
    fired_ = nullptr;
}

} // namespace tavi
