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
#include <array>
#include <cmath>
#include <map>
#include <vector>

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

// The relative luminance of each 8-bit sRGB level's channel, as contrast ratios are reckoned.
const std::array<float, 256> &linearLevels()
{
    static const std::array<float, 256> levels = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            table[std::size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return table;
    }();
    return levels;
}

float luminance(const std::uint8_t *bgr)
{
    const std::array<float, 256> &linear = linearLevels();
    return 0.0722f * linear[bgr[0]] + 0.7152f * linear[bgr[1]] + 0.2126f * linear[bgr[2]];
}

constexpr float kLeastContrast = 3.0f;

float contrast(float a, float b)
{
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The week made readable where it lies on base at (left, top). When the text
// laid at 50 % already stands 3:1 from the background around it, in every
// part of the picture, the week stays as drawn. Otherwise each stroke gets an
// outline, s pixels wide, that the blend cannot make transparent: on a dark
// background near-white text (#FEFEFE, one step from the blend's transparent
// white) in a black outline, else the text as drawn in a near-white outline.
// Text and outline are both laid at 50 %, so they differ by half the way
// from black to white whatever lies beneath: over 4:1 on any background,
// where a plate under the whole week would hide the picture and white text
// alone would drown on a light one.
void makeReadable(Bitmap &week, const Bitmap &base, int left, int top, double scale)
{
    const int width = week.width(), height = week.height();
    if (week.bitsPerPixel() != 24 || base.isEmpty() || left < 0 || top < 0 || left + width > base.width()
        || top + height > base.height())
        return;
    const int bytes = base.bitsPerPixel() / 8;
    if (bytes < 3)
        return;
    const auto ink = [&](int x, int y) {
        const std::uint8_t *p = week.row(y) + 3 * x;
        return !(p[0] == 255 && p[1] == 255 && p[2] == 255);
    };

    // The classic blend's contrast, tile by tile: the text's mean luminance
    // against that of the rest of the tile.
    const int tile = std::max(16, scaledLength(64, scale));
    const int columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    struct Sums {
        double text = 0, around = 0;
        int texts = 0, arounds = 0;
    };
    std::vector<Sums> tiles(std::size_t(columns * rows));
    double all = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *b = base.row(top + y) + bytes * left;
        const std::uint8_t *o = week.row(y);
        for (int x = 0; x < width; ++x, b += bytes, o += 3) {
            Sums &sums = tiles[std::size_t((y / tile) * columns + x / tile)];
            const float under = luminance(b);
            all += under;
            if (ink(x, y)) {
                std::uint8_t laid[3];
                for (int c = 0; c < 3; ++c)
                    laid[c] = std::uint8_t(b[c] + (o[c] - b[c]) * 50 / 100);
                sums.text += luminance(laid);
                ++sums.texts;
            } else {
                sums.around += under;
                ++sums.arounds;
            }
        }
    }
    const bool readable = std::ranges::all_of(tiles, [](const Sums &sums) {
        return sums.texts < 8 || sums.arounds == 0
            || contrast(float(sums.text / sums.texts), float(sums.around / sums.arounds)) >= kLeastContrast + 0.3f;
    });
    if (readable)
        return;

    const bool dark = all / (double(width) * height) < 0.2;
    const std::uint8_t text = 254, outline = dark ? 0 : 254;
    // The outline: every white pixel within r of a stroke, by rows, then by columns.
    const int r = std::max(1, scaledLength(1, scale));
    std::vector<std::uint8_t> near(std::size_t(width) * height), strokes(near.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            strokes[std::size_t(y) * width + x] = ink(x, y);
        for (int x = 0; x < width; ++x) {
            bool found = false;
            for (int d = std::max(0, x - r); d <= std::min(width - 1, x + r) && !found; ++d)
                found = strokes[std::size_t(y) * width + d];
            near[std::size_t(y) * width + x] = found;
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t *p = week.row(y) + 3 * x;
            if (strokes[std::size_t(y) * width + x]) {
                if (dark)
                    std::fill_n(p, 3, text);
                continue;
            }
            bool found = false;
            for (int d = std::max(0, y - r); d <= std::min(height - 1, y + r) && !found; ++d)
                found = near[std::size_t(d) * width + x];
            if (found)
                std::fill_n(p, 3, outline);
        }
    }
}

// The week laid on a monitor's background: the overlay s times 30 rows down
// and s times 50 pixels in from the right, by the blend's rules, made
// readable first. Gives the base.
Bitmap &layWeekOn(Bitmap &week, Bitmap &base, double scale)
{
    const int top = scaledLength(30, scale), margin = scaledLength(50, scale);
    makeReadable(week, base, base.width() - week.width() - margin, top, scale);
    return blend(week, base, top, 50, margin);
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
