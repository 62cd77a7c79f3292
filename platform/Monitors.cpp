/*
 * Turns a hand-written monitor list into Monitor records and gives each one its size in layout
 * units. parseMonitors checks every comma-separated entry against one pattern and places any
 * monitor without a position in a row, left to right.
 */
#include "platform/Monitors.h"

#include <QRegularExpression>

#include <cmath>

namespace tavi {

QSize Monitor::layoutSize() const
{
    // Rounded to the nearest unit: 2560x1440 at scale 1.5 gives 1707x960, and 3840x2160 at scale 2
    // gives 1920x1080.
    return QSize(int(std::lround(pixels.width() / scale)), int(std::lround(pixels.height() / scale)));
}

std::optional<Monitors> parseMonitors(const QString &text)
{
    // The pattern allows at most five digits, so toInt cannot overflow, and it accepts X and Y
    // only as a pair.
    static const QRegularExpression one(QStringLiteral(
        "^(?:([A-Za-z0-9_.-]+):)?([1-9][0-9]{0,4})x([1-9][0-9]{0,4})(?:@([0-9]+(?:\\.[0-9]+)?))?(?:([+-][0-9]{1,5})([+-][0-9]{1,5}))?$"));
    Monitors monitors;
    int right = 0; // where a monitor without a place goes
    for (const QString &entry : text.split(u',')) {
        const QRegularExpressionMatch m = one.match(entry);
        if (!m.hasMatch())
            return std::nullopt;
        Monitor monitor;
        monitor.name = m.captured(1);
        monitor.pixels = QSize(m.captured(2).toInt(), m.captured(3).toInt());
        monitor.scale = m.hasCaptured(4) ? m.captured(4).toDouble() : 1.0;
        if (monitor.pixels.width() > 32767 || monitor.pixels.height() > 32767 || monitor.scale < 0.5 || monitor.scale > 8)
            return std::nullopt;
        monitor.position = m.hasCaptured(5) ? QPoint(m.captured(5).toInt(), m.captured(6).toInt()) : QPoint(right, 0);
        monitor.primary = monitors.isEmpty();
        // In "3840x2160@2,1920x1080" the first monitor is at 0,0 and 1920 units wide, so the
        // second is placed at 1920,0.
        right = monitor.position.x() + monitor.layoutSize().width();
        monitors << monitor;
    }
    return monitors;
}

} // namespace tavi
