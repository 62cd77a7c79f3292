// The whole apply to the desktop, from drawing the week's content picture to
// the finished Mix.bmp (everything applyWeekToDesktop does except the wallpaper
// setter), on a full-HD and a 4K BMP background, against its floor: the I/O
// no version of the pipeline can avoid. That is reading the background BMP,
// encoding the blended picture as a quality-90 JPEG and writing Mix.Jpg,
// decoding it again and writing Mix.bmp, with the program's own codecs and
// its atomic, flushed file writes.
#include "backgrounds/BackgroundList.h"
#include "bench/WeekSample.h"
#include "pictures/BmpReader.h"
#include "pictures/JpegCodec.h"
#include "formats/LineFile.h"
#include "wallpaper/ApplyToDesktop.h"
#include "wallpaper/WeekPicture.h"
#include "pictures/Blend.h"
#include "pictures/PictureConversion.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct ProgramFolderWithBackground {
    QTemporaryDir dir;
    QString pictures;
    tavi::BackgroundList list{QStringLiteral("BG.bmp"), {QStringLiteral("BG.bmp"), QStringLiteral("BG.bmp")}, 1, 2};
    const tavi::WeekTexts week = tavi::bench::contentWeek();

    ProgramFolderWithBackground(int width, int height) : pictures(makePictureFolder(dir))
    {
        tavi::writeBmp(pictures + QStringLiteral("BG.bmp"), tavi::bench::photoLikePicture(width, height));
    }

    static QString makePictureFolder(const QTemporaryDir &dir)
    {
        QDir(dir.path()).mkpath(QStringLiteral("source/DeskTopBG"));
        return dir.path() + QStringLiteral("/source/DeskTopBG/");
    }

    void apply()
    {
        tavi::applyWeekToDesktop(week, list, pictures,
                                 [](const QString &) { return QStringLiteral("none"); });
    }
};

void BM_ApplyPipeline(benchmark::State &state)
{
    ProgramFolderWithBackground folder(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        folder.apply();
}
BENCHMARK(BM_ApplyPipeline)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyFloor(benchmark::State &state)
{
    ProgramFolderWithBackground folder(int(state.range(0)), int(state.range(1)));
    const QString background = folder.pictures + QStringLiteral("BG.bmp");
    // The same blended picture the pipeline encodes.
    tavi::Bitmap content = tavi::drawWeekPicture(tavi::bench::contentWeek());
    tavi::Bitmap picture = tavi::readBmp(background);
    const tavi::Bitmap blended = tavi::blend(content, picture, 30, 50);
    const QString jpegPath = folder.pictures + QStringLiteral("Mix.Jpg");
    const QString bmpPath = folder.pictures + QStringLiteral("Mix.bmp");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavi::readBmp(background));
        const QByteArray jpeg = tavi::encodeJpeg(blended, 90);
        tavi::writeFileAtomically(jpegPath, jpeg);
        tavi::writeBmp(bmpPath, tavi::decodeJpeg(jpeg));
    }
}
BENCHMARK(BM_ApplyFloor)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

// Two monitors, a 3840 x 2160 one at scale 2 (primary) and a 1920 x 1080 one,
// on a 3840 x 2160 background; against the I/O and codec work no version can
// avoid for those two pictures: reading the background, the primary's JPEG
// round trip with Mix.Jpg and Mix.bmp written, and Mix-2.bmp written.
const tavi::Monitors kTwoMonitors = *tavi::parseMonitors(QStringLiteral("DP-1:3840x2160@2,HDMI-1:1920x1080"));

void BM_ApplyTwoMonitors(benchmark::State &state)
{
    ProgramFolderWithBackground folder(3840, 2160);
    const tavi::DesktopWallpaper desktop{[] { return tavi::MonitorLayout::Each; },
                                         [](const tavi::Wallpapers &) { return QStringLiteral("none"); }};
    for (auto _ : state)
        tavi::applyWeekToDesktop(folder.week, folder.list, folder.pictures, kTwoMonitors, desktop);
}
BENCHMARK(BM_ApplyTwoMonitors)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyTwoMonitorsFloor(benchmark::State &state)
{
    ProgramFolderWithBackground folder(3840, 2160);
    const QString background = folder.pictures + QStringLiteral("BG.bmp");
    tavi::Bitmap picture = tavi::readBmp(background);
    tavi::Bitmap sharp = tavi::drawWeekPicture(folder.week, {}, 2), plain = tavi::drawWeekPicture(folder.week);
    tavi::Bitmap side = tavi::stretchPicture(picture, QSize(1920, 1080));
    const tavi::Bitmap primary = tavi::blend(sharp, picture, 60, 50, 100);
    const tavi::Bitmap second = tavi::blend(plain, side, 30, 50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavi::readBmp(background));
        const QByteArray jpeg = tavi::encodeJpeg(primary, 90);
        tavi::writeFileAtomically(folder.pictures + QStringLiteral("Mix.Jpg"), jpeg);
        tavi::writeBmp(folder.pictures + QStringLiteral("Mix.bmp"), tavi::decodeJpeg(jpeg));
        tavi::writeBmp(folder.pictures + QStringLiteral("Mix-2.bmp"), second);
    }
}
BENCHMARK(BM_ApplyTwoMonitorsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
