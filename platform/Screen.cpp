/*
 * Reads the display layout from Qt's screens. It gives the primary screen's geometry, or 1024x768
 * at the origin when there is no screen, and whether the platform reports window positions. It
 * also turns each screen into a Monitor at native pixels, with the primary moved to the front.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavi {

QRect QtScreen::geometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool QtScreen::reportsWindowPositions() const
{
    // A prefix match, so every Wayland platform plugin name counts.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

Monitors QtScreen::monitors() const
{
    Monitors monitors;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        Monitor monitor;
        monitor.name = screen->name();
        // For example, a geometry of 1920x1080 at a ratio of 2 gives pixels of 3840x2160.
        const double scale = screen->devicePixelRatio();
        // Qt's geometry is in layout units; the native pixels are that times the ratio.
        monitor.pixels = (QSizeF(screen->geometry().size()) * scale).toSize();
        monitor.scale = scale;
        monitor.position = screen->geometry().topLeft();
        monitor.primary = screen == primary;
        if (monitor.primary)
            monitors.prepend(monitor);
        else
            monitors.append(monitor);
    }
    return monitors;
}

} // namespace tavi
