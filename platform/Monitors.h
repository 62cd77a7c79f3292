#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace tavi {

// One monitor as the wallpaper is made for it.
struct Monitor {
    QString name;       // the window system's name ("DP-1"); empty when not known
    QSize pixels;       // its native pixels
    double scale = 1;   // device pixels per layout unit
    QPoint position;    // its top left corner in the desktop's layout, in layout units
    bool primary = false;

    // Its place in the desktop's layout, in layout units.
    QSize layoutSize() const;
    friend bool operator==(const Monitor &, const Monitor &) = default;
};

// The monitors, primary first; empty when none are known.
using Monitors = QList<Monitor>;

// How a list of monitors is written by hand.
inline constexpr const char *kMonitorsForm = "WxH[@SCALE][+X+Y],... (e.g. 3840x2160@2,1920x1080+1920+0)";

// "[NAME:]WxH[@SCALE][+X+Y],...", the first one primary. A monitor without a
// place stands to the right of the one before it. Nothing for a malformed
// list: sizes from 1 to 32767, scales from 0.5 to 8.
std::optional<Monitors> parseMonitors(const QString &text);

} // namespace tavi
