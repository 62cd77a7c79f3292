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
#include <future>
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

// Each channel's share of the luminance, by level: blue, green, red.
struct LuminanceTable {
    std::array<float, 256> blue, green, red;
    float operator()(const std::uint8_t *bgr) const { return blue[bgr[0]] + green[bgr[1]] + red[bgr[2]]; }
};

const LuminanceTable &luminanceTable()
{
    static const LuminanceTable table = [] {
        LuminanceTable t;
        for (std::size_t i = 0; i < 256; ++i) {
            t.blue[i] = 0.0722f * linearLevels()[i];
            t.green[i] = 0.7152f * linearLevels()[i];
            t.red[i] = 0.2126f * linearLevels()[i];
        }
        return t;
    }();
    return table;
}

constexpr float kLeastContrast = 3.0f;

float contrast(float a, float b)
{
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// The week made readable where it lies on base at (left, top). When the text
// laid at 50 % already stands 3:1 from the background around it, in every
// tile of the picture, the week stays as drawn. Otherwise each stroke gets an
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
    const LuminanceTable &luminance = luminanceTable();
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
        Sums *row = &tiles[std::size_t((y / tile) * columns)];
        for (int x0 = 0; x0 < width; x0 += tile) {
            // One tile's share of the row, summed in floats, then added to its sums.
            float text = 0, around = 0;
            int texts = 0;
            const int end = std::min(width, x0 + tile);
            for (int x = x0; x < end; ++x, b += bytes, o += 3) {
                const float under = luminance(b);
                if (o[0] == 255 && o[1] == 255 && o[2] == 255) {
                    around += under;
                    continue;
                }
                const std::uint8_t laid[3] = {std::uint8_t(b[0] + (o[0] - b[0]) * 50 / 100),
                                              std::uint8_t(b[1] + (o[1] - b[1]) * 50 / 100),
                                              std::uint8_t(b[2] + (o[2] - b[2]) * 50 / 100)};
                text += luminance(laid);
                ++texts;
                all += under;
            }
            Sums &sums = row[x0 / tile];
            sums.text += text;
            sums.texts += texts;
            sums.around += around;
            sums.arounds += end - x0 - texts;
            all += around;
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

// Where the week lies on a monitor's background: s times 30 rows down and s
// times 50 pixels in from the right.
int topOf(double scale) { return scaledLength(30, scale); }
int leftOf(const Bitmap &week, const Bitmap &base, double scale) { return base.width() - week.width() - scaledLength(50, scale); }

void makeReadable(Bitmap &week, const Bitmap &base, double scale)
{
    makeReadable(week, base, leftOf(week, base, scale), topOf(scale), scale);
}

// The week laid there by the blend's rules. Gives the base.
Bitmap &blendWeek(Bitmap &week, Bitmap &base, double scale)
{
    return blend(week, base, topOf(scale), 50, scaledLength(50, scale));
}

// Made readable, then laid.
Bitmap &layWeekOn(Bitmap &week, Bitmap &base, double scale)
{
    makeReadable(week, base, scale);
    return blendWeek(week, base, scale);
}

// Each monitor's place in the desktop's layout.
QRect areaOf(const Monitor &monitor)
{
    return QRect(monitor.position, monitor.layoutSize());
}

// Every monitor's picture where the desktop lays the monitor out, at the
// largest scale among them: with one scale for all, each monitor at its native pixels.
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
        Bitmap piece = QSize(pictures[i].width(), pictures[i].height()) == size ? pictures[i] : stretchPicture(pictures[i], size);
        if (piece.bitsPerPixel() != 24)
            piece = stretchPicture(piece, size);
        for (int y = 0; y < size.height() && S(area.top()) + y < span.height(); ++y) {
            const int width = std::min(size.width(), span.width() - S(area.left()));
            std::copy_n(piece.row(y), 3 * width, span.row(S(area.top()) + y) + 3 * S(area.left()));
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
    Bitmap content = drawWeekPicture(week, colours, shown.first().scale);
    // Drawn completely before the file is touched: a failed write leaves the old picture.
    writeBmp(folder + QStringLiteral("Content.bmp"), content);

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
    const auto sizeOf = [&](const Monitor &monitor) { return monitor.pixels.isEmpty() ? backgroundSize : monitor.pixels; };
    // The background as the desktop would have stretched it for a monitor.
    const auto baseFor = [&](const Monitor &monitor) {
        return picture.isEmpty() || sizeOf(monitor) == backgroundSize ? picture : stretchPicture(picture, sizeOf(monitor));
    };
    const auto pathOf = [&](qsizetype i) { return resolvePath(folder, QStringLiteral("Mix-%1.bmp").arg(i + 1)); };

    // The other monitors' pictures are made on a thread of their own while the
    // primary's is encoded. The background is only read there, until readingDone;
    // the primary's is laid on the background itself, after that.
    std::promise<void> reading;
    std::future<void> readingDone = reading.get_future();
    std::future<std::vector<Bitmap>> others = std::async(std::launch::async, [&] {
        std::vector<Bitmap> bases;
        try {
            for (qsizetype i = 1; i < shown.size(); ++i)
                bases.push_back(baseFor(shown[i]));
        } catch (...) {
            reading.set_value();
            throw;
        }
        reading.set_value();
        std::vector<Bitmap> made;
        for (qsizetype i = 1; i < shown.size(); ++i) {
            Bitmap overlay = drawWeekPicture(week, colours, shown[i].scale);
            Bitmap &base = bases[std::size_t(i - 1)];
            const Bitmap &mixed = layWeekOn(overlay, base, shown[i].scale);
            // Written as blended: only the primary's picture has ever had a JPEG.
            writeBmp(pathOf(i), mixed);
            if (spans)
                made.push_back(mixed);
            base = Bitmap();
        }
        return made;
    });

    const Monitor &primary = shown.first();
    Bitmap overlay = std::move(content);
    const bool onBackground = picture.isEmpty() || sizeOf(primary) == backgroundSize;
    Bitmap stretched = onBackground ? Bitmap() : stretchPicture(picture, sizeOf(primary));
    Bitmap &base = onBackground ? picture : stretched;
    makeReadable(overlay, base, primary.scale);
    if (onBackground)
        readingDone.wait();
    const Bitmap &mixed = blendWeek(overlay, base, primary.scale);
    // The JPEG is encoded straight from the blend and decoded from memory for
    // Mix.bmp: nothing written here is read back.
    const QString mixJpg = resolvePath(folder, QStringLiteral("Mix.Jpg"));
    const QByteArray jpeg = encodeJpeg(mixed, 90);
    writeFileAtomically(mixJpg, jpeg);
    result.wallpaper = bmpPathFor(mixJpg);
    writeBmp(result.wallpaper, decodeJpeg(jpeg));
    QList<Bitmap> composed; // kept only to lay them side by side
    if (spans)
        composed << mixed;
    for (Bitmap &made : others.get())
        composed << std::move(made);

    Wallpapers wallpapers;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Monitor &monitor = shown[i];
        const QString path = i == 0 ? result.wallpaper : pathOf(i);
        result.pictures << path;
        wallpapers.pictures << MonitorPicture{shown.size() > 1 ? monitor.name : QString(), path,
                                              monitor.pixels.isEmpty() ? QRect() : areaOf(monitor)};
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

ApplyResult redrawWeekOnDesktop(const WeekTexts &week, const QString &background, const QString &pictureFolder,
                                const Monitors &monitors, const DesktopWallpaper &desktop, const ContentColours &colours)
{
    // A list of that one entry: entry 0 is only ever retried, never stepped past.
    BackgroundList only{background, {background}, 0, 1};
    return applyWeekToDesktop(week, only, pictureFolder, monitors, desktop, colours);
}

} // namespace tavi
