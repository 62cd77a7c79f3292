#include "wallpaper/ApplyToDesktop.h"

#include "backgrounds/BackgroundList.h"
#include "desktop/WallpaperSetter.h"
#include "formats/LineFile.h"
#include "formats/ParseError.h"
#include "pictures/Blend.h"
#include "pictures/BmpReader.h"
#include "pictures/JpegCodec.h"
#include "pictures/PictureConversion.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

namespace tavi {
namespace {

// A background is loaded by its extension: a BMP gives a picture the blend
// can use, another picture format an empty picture.
Bitmap loadBackground(const QString &path)
{
    const QString extension = fileExtension(path).toLower();
    if (extension == QLatin1String(".bmp"))
        return readBmp(path);
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg") || extension == QLatin1String(".gif"))
        return Bitmap();
    throw ParseError("no picture format: " + path.toStdString());
}

} // namespace

SetWallpaper wallpaperThrough(WallpaperSetter &setter)
{
    return [&setter](const QString &path) {
        const WallpaperResult result = setter.set(path);
        if (!result.ok)
            throw WallpaperNotSet(result.reason.toStdString(), path);
        return result.method;
    };
}

DesktopWallpaper desktopWallpaperThrough(WallpaperSetter &setter)
{
    return {[&setter] { return setter.monitorLayout(); },
            [&setter](const Wallpapers &wallpapers) {
                const WallpaperResult result = setter.set(wallpapers);
                if (!result.ok)
                    throw WallpaperNotSet(result.reason.toStdString(), wallpapers.pictures.value(0).path);
                return result.method;
            }};
}

namespace {

// The week laid on a monitor's background: the overlay s times 30 rows down
// and s times 50 pixels in from the right, by the blend's rules. Gives the base.
Bitmap &layWeekOn(Bitmap &week, Bitmap &base, double scale)
{
    return blend(week, base, scaledLength(30, scale), 50, scaledLength(50, scale));
}

// Each monitor's place in the desktop's layout.
QRect areaOf(const Monitor &monitor)
{
    return QRect(monitor.position, monitor.layoutSize());
}

// Every monitor's picture where the desktop lays the monitor out, at the
// largest scale among them: with one scale for all, each part at its native pixels.
Bitmap spannedPicture(const Monitors &monitors, const QList<Bitmap> &pictures)
{
    QRect all;
    double scale = 1;
    for (const Monitor &monitor : monitors) {
        all = all.united(areaOf(monitor));
        scale = std::max(scale, monitor.scale);
    }
    const auto S = [scale](int length) { return scaledLength(length, scale); };
    Bitmap span(S(all.width()), S(all.height()), 24);
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QRect area = areaOf(monitors[i]).translated(-all.topLeft());
        const QSize size(S(area.right() + 1) - S(area.left()), S(area.bottom() + 1) - S(area.top()));
        Bitmap part = QSize(pictures[i].width(), pictures[i].height()) == size ? pictures[i] : stretchPicture(pictures[i], size);
        if (part.bitsPerPixel() != 24)
            part = stretchPicture(part, size);
        for (int y = 0; y < size.height() && S(area.top()) + y < span.height(); ++y) {
            const int width = std::min(size.width(), span.width() - S(area.left()));
            std::copy_n(part.row(y), 3 * width, span.row(S(area.top()) + y) + 3 * S(area.left()));
        }
    }
    return span;
}

} // namespace

ApplyResult applyWeekToDesktop(const WeekTexts &week, BackgroundList &backgrounds, const QString &pictureFolder,
                               const SetWallpaper &setWallpaper, const ContentColours &colours)
{
    DesktopWallpaper desktop;
    if (setWallpaper) {
        desktop.layout = [] { return MonitorLayout::One; };
        desktop.set = [&setWallpaper](const Wallpapers &wallpapers) { return setWallpaper(wallpapers.pictures.value(0).path); };
    }
    return applyWeekToDesktop(week, backgrounds, pictureFolder, {}, desktop, colours);
}

ApplyResult applyWeekToDesktop(const WeekTexts &week, BackgroundList &backgrounds, const QString &pictureFolder,
                               const Monitors &monitors, const DesktopWallpaper &desktop, const ContentColours &colours)
{
    QString folder = pictureFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // No monitor known: one, as large as the background, at scale 1.
    const Monitors shown = monitors.isEmpty() ? Monitors{Monitor{}} : monitors;
    std::map<double, Bitmap> weeks; // the week's picture at each monitor's scale
    weeks[shown.first().scale] = drawWeekPicture(week, colours, shown.first().scale);
    // Drawn completely before the file is touched: a failed write leaves the old picture.
    writeBmp(folder + QStringLiteral("Content.bmp"), weeks[shown.first().scale]);

    const QStringList &list = backgrounds.entries;
    int &index = backgrounds.index;
    if (index < 0 || index >= list.size())
        throw std::out_of_range("no background at index " + std::to_string(index));
    // Found without regard to case, as every other path: "sea.bmp" in the list finds Sea.bmp.
    const QString background = resolveFileName(folder, list[index]);
    if (!QFileInfo::exists(background)) {
        // The next click tries the next entry (entry 0 is only ever retried).
        if (index != 0 && ++index >= int(list.size()))
            index = 1;
        throw FileError("background missing: " + background.toStdString());
    }
    Bitmap picture = loadBackground(background);
    const QSize backgroundSize(picture.width(), picture.height());

    const MonitorLayout layout = desktop.layout ? desktop.layout() : MonitorLayout::One;
    const bool spans = layout == MonitorLayout::Spanned && shown.size() > 1;
    ApplyResult result{background, {}, {}, {}, {}};
    Wallpapers wallpapers;
    QList<Bitmap> composed; // kept only to lay them side by side
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Monitor &monitor = shown[i];
        const QSize size = monitor.pixels.isEmpty() ? backgroundSize : monitor.pixels;
        if (!weeks.contains(monitor.scale))
            weeks[monitor.scale] = drawWeekPicture(week, colours, monitor.scale);
        Bitmap overlay = weeks[monitor.scale];
        // The background as the desktop would have stretched it; the last monitor takes it as it is.
        Bitmap base = picture.isEmpty() || size == backgroundSize ? (i + 1 == shown.size() ? std::move(picture) : picture)
                                                                  : stretchPicture(picture, size);
        const Bitmap &mixed = layWeekOn(overlay, base, monitor.scale);

        QString path;
        if (i == 0) {
            // The JPEG is encoded straight from the blend and decoded from memory for
            // Mix.bmp: nothing written here is read back.
            const QString mixJpg = resolvePath(folder, QStringLiteral("Mix.Jpg"));
            const QByteArray jpeg = encodeJpeg(mixed, 90);
            writeFileAtomically(mixJpg, jpeg);
            path = bmpPathFor(mixJpg);
            writeBmp(path, decodeJpeg(jpeg));
            result.wallpaper = path;
        } else {
            // Written as blended: only the primary's picture has ever had a JPEG.
            path = resolvePath(folder, QStringLiteral("Mix-%1.bmp").arg(i + 1));
            writeBmp(path, mixed);
        }
        result.pictures << path;
        // A monitor the desktop cannot be told apart is shown the primary's picture.
        if (i == 0 || !monitor.name.isEmpty() || !monitor.pixels.isEmpty())
            wallpapers.pictures << MonitorPicture{shown.size() > 1 ? monitor.name : QString(), path,
                                                  monitor.pixels.isEmpty() ? QRect() : areaOf(monitor)};
        if (spans)
            composed << mixed;
    }
    if (spans) {
        result.spanned = resolvePath(folder, QStringLiteral("Mix-span.bmp"));
        writeBmp(result.spanned, spannedPicture(shown, composed));
        wallpapers.spanned = result.spanned;
    }

    if (!desktop.set)
        throw WallpaperNotSet("no wallpaper setter", result.wallpaper);
    result.method = desktop.set(wallpapers);
    if (--index <= 0)
        index = int(list.size()) - 1;
    return result;
}

} // namespace tavi
