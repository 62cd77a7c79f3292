#include "pictures/PictureConversion.h"

#include "pictures/Bitmap.h"
#include "pictures/BmpReader.h"
#include "pictures/GifDecoder.h"
#include "pictures/JpegCodec.h"
#include "formats/LineFile.h"

#include <QFile>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace tavi {
namespace {

// Where the file name starts. Only '/' separates folders on Linux: "壁纸
// 12:30.jpg" and "a\\b.jpg" are names of their own.
qsizetype nameStart(const QString &path)
{
    return path.lastIndexOf(u'/') + 1;
}

// Where the extension starts, or -1.
qsizetype extensionStart(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= nameStart(path) ? dot : -1;
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

template <typename Decode>
QString convert(const QString &source, Decode decode)
{
    const QString target = bmpPathFor(source);
    // Only a source already named *.bmp maps onto itself; converting it would overwrite it.
    if (target == source)
        throw FileError(QStringLiteral("无法转换文件 %1：它已是 BMP 文件名").arg(source).toStdString());
    writeBmp(target, decode(readWholeFile(source)));
    return target;
}

} // namespace

QString fileNamePart(const QString &path)
{
    return path.mid(nameStart(path));
}

QString fileExtension(const QString &path)
{
    const qsizetype start = extensionStart(path);
    return start < 0 ? QString() : path.mid(start);
}

QString bmpPathFor(const QString &path)
{
    const qsizetype start = extensionStart(path);
    return (start < 0 ? path : path.left(start)) + QStringLiteral(".bmp");
}

QString convertToBmp(const QString &path)
{
    const QString extension = asciiLower(fileExtension(path));
    if (extension == u".bmp")
        return path;
    if (extension == u".jpg" || extension == u".jpeg")
        return jpegToBmp(path);
    if (extension == u".gif")
        return gifToBmp(path);
    return {};
}

QString jpegToBmp(const QString &source)
{
    return convert(source, [](const QByteArray &bytes) { return decodeJpeg(bytes); });
}

QString gifToBmp(const QString &source)
{
    return convert(source, [](const QByteArray &bytes) { return decodeGif(bytes); });
}

void resizePicture(const QString &source, const QString &target, int width, int height)
{
    const Bitmap picture = readBmp(source);
    Bitmap stretched(width, height, 24);
    for (int y = 0; y < height; ++y) {
        const int sourceY = int(std::int64_t(y) * picture.height() / height);
        std::uint8_t *out = stretched.row(y);
        for (int x = 0; x < width; ++x, out += 3) {
            const QRgb colour = picture.pixel(int(std::int64_t(x) * picture.width() / width), sourceY);
            out[0] = std::uint8_t(qBlue(colour));
            out[1] = std::uint8_t(qGreen(colour));
            out[2] = std::uint8_t(qRed(colour));
        }
    }
    writeBmp(target, stretched);
}

namespace {

// The source pixels one target pixel is made of, with weights summing to 1 << 8:
// the pixels it covers when shrinking (a box filter), the two nearest when growing.
struct Taps {
    std::vector<int> first;           // per target pixel, its first source pixel
    std::vector<int> count;           // how many follow
    std::vector<std::uint32_t> weight; // count weights per target pixel, in order
    std::vector<int> offset;           // where each target pixel's weights begin
    int uniform = 0;                   // the count when every target pixel has the same, else 0
};

Taps tapsFor(int source, int target)
{
    Taps taps;
    const double step = double(source) / target;
    for (int t = 0; t < target; ++t) {
        taps.offset.push_back(int(taps.weight.size()));
        std::vector<double> weights;
        int first = 0;
        if (step > 1) {
            const double a = t * step, b = (t + 1) * step;
            first = int(a);
            for (int s = first; s < b && s < source; ++s)
                weights.push_back(std::min<double>(s + 1, b) - std::max<double>(s, a));
        } else {
            const double centre = std::clamp((t + 0.5) * step - 0.5, 0.0, double(source - 1));
            first = std::min(int(centre), std::max(0, source - 2));
            const double f = centre - first;
            weights = source > 1 ? std::vector<double>{1 - f, f} : std::vector<double>{1};
        }
        double sum = 0;
        for (double w : weights)
            sum += w;
        std::uint32_t given = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            const std::uint32_t w = i + 1 == weights.size() ? (1u << 8) - given : std::min<std::uint32_t>((1u << 8) - given, std::uint32_t(weights[i] / sum * 256 + 0.5));
            taps.weight.push_back(w);
            given += w;
        }
        taps.first.push_back(first);
        taps.count.push_back(int(weights.size()));
    }
    taps.uniform = std::ranges::all_of(taps.count, [&](int n) { return n == taps.count.front(); }) ? taps.count.front() : 0;
    return taps;
}

} // namespace

Bitmap stretchPicture(const Bitmap &picture, QSize size)
{
    if (picture.isEmpty() || size.isEmpty())
        return Bitmap();
    Bitmap converted;
    const Bitmap *source = &picture;
    if (picture.bitsPerPixel() == 8) {
        converted = picture;
        converted.convertTo32();
        source = &converted;
    }
    const int bytes = source->bitsPerPixel() / 8;
    const int sourceWidth = source->width();
    const Taps across = tapsFor(sourceWidth, size.width()), down = tapsFor(source->height(), size.height());
    Bitmap stretched(size.width(), size.height(), 24);
    // Rows first, into one row of sums, then along it: each source row is read once per target row it feeds.
    std::vector<std::uint32_t> row(std::size_t(sourceWidth) * 3);
    for (int y = 0; y < size.height(); ++y) {
        std::fill(row.begin(), row.end(), 0u);
        for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
            const std::uint32_t w = down.weight[std::size_t(down.offset[std::size_t(y)] + k)];
            const std::uint8_t *in = source->row(down.first[std::size_t(y)] + k);
            std::uint32_t *__restrict sums = row.data();
            if (bytes == 3) {
                // In blocks of a known length, which the compiler turns into vector code.
                const int n = 3 * sourceWidth;
                int i = 0;
                for (; i + 16 <= n; i += 16)
                    for (int j = 0; j < 16; ++j)
                        sums[i + j] += std::uint32_t(in[i + j]) * w;
                for (; i < n; ++i)
                    sums[i] += in[i] * w;
            } else {
                for (int x = 0; x < sourceWidth; ++x)
                    for (int c = 0; c < 3; ++c)
                        sums[3 * x + c] += in[4 * x + c] * w;
            }
        }
        std::uint8_t *out = stretched.row(y);
        const auto along = [&](auto taps) {
            for (int x = 0; x < size.width(); ++x, out += 3) {
                const int count = taps > 0 ? int(taps) : across.count[std::size_t(x)];
                const std::uint32_t *weights = &across.weight[std::size_t(across.offset[std::size_t(x)])];
                const std::uint32_t *v = &row[std::size_t(3 * across.first[std::size_t(x)])];
                std::uint32_t sum[3] = {1u << 15, 1u << 15, 1u << 15}; // rounds at the end
                for (int k = 0; k < count; ++k, v += 3)
                    sum[0] += v[0] * weights[k], sum[1] += v[1] * weights[k], sum[2] += v[2] * weights[k];
                // Weights of 1 << 8 each way.
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t(std::min<std::uint32_t>(255, sum[c] >> 16));
            }
        };
        // The common case, every target pixel of two source pixels, with a count the compiler knows.
        if (across.uniform == 2)
            along(std::integral_constant<int, 2>());
        else
            along(std::integral_constant<int, 0>());
    }
    return stretched;
}

} // namespace tavi
