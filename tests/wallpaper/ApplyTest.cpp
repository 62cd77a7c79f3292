/*
 * These tests drive applyWeekToDesktop against a temporary source/DeskTopBG folder. The fixture
 * fills that folder with BMP backgrounds of one grey level. It also holds a BackgroundList whose
 * index the apply moves, and a setter callback that records every path it is handed and can be
 * made to throw. The tests cover the order in which backgrounds rotate, missing and
 * case-mismatched names, and where the notes land. They also check that Mix.bmp is the decoded
 * Mix.Jpg, what happens when the setter fails, per-monitor and spanned pictures, and text contrast
 * on light, dark and busy backgrounds.
 */
#include "pictures/BmpReader.h"
#include "pictures/JpegCodec.h"
#include "formats/LineFile.h"
#include "wallpaper/ApplyToDesktop.h"
#include "backgrounds/BackgroundList.h"
#include "wallpaper/WeekPicture.h"
#include "backgrounds/DefaultBackground.h"
#include "pictures/Blend.h"
#include "pictures/PictureConversion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

using namespace tavi;

namespace {

// Each test gets a fresh temporary root. The members week, list and its index, setterWorks and
// given are the state that the helpers and the test bodies share.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkpath creates both folder levels at once, and asserting here stops the test before
        // anything is written into a folder that does not exist.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("source/DeskTopBG")));
        // Only the first day gets text, which gives the week's picture something to draw; tests
        // that need more replace week as a whole.
        week[0] = QStringLiteral("开会");
    }
    QString picture(const QString &name) const { return folder + name; }
    // Fills every byte, padding included, with one level, so blue, green and red are all equal to
    // grey.
    void background(const QString &name, int width = 1280, int height = 768, std::uint8_t grey = 128)
    {
        Bitmap bg(width, height, 24);
        std::fill(bg.bits(), bg.bits() + bg.stride() * height, grey);
        writeBmp(picture(name), bg);
    }
    void setList(std::initializer_list<const char *> names)
    {
        // Clearing first lets a test switch lists midway; the index is left as it was, so the test
        // sets it itself.
        list.entries.clear();
        for (const char *name : names)
            list.entries.append(QString::fromLatin1(name));
    }
    ApplyResult applyOrThrow()
    {
        // The path is recorded before the setter decides, so given counts every attempt, failed
        // ones included; with setterWorks false the setter throws WallpaperNotSet carrying that
        // path.
        return applyWeekToDesktop(week, list, folder, [this](const QString &path) {
            given.append(path);
            if (!setterWorks)
                throw WallpaperNotSet("nothing works here", path);
            return QStringLiteral("test setter");
        });
    }
    // Applies and gives the background used, or "failed".
    QString apply()
    {
        try {
            // Only the file name is returned, so tests compare against bare names whatever the
            // temporary root is.
            return QFileInfo(applyOrThrow().background).fileName();
        } catch (const std::exception &) {
            return QStringLiteral("failed");
        }
    }

    QTemporaryDir root;
    // Members initialise in declaration order, so root already has its path here; the trailing
    // slash lets picture() append bare names.
    QString folder = root.path() + QStringLiteral("/source/DeskTopBG/");
    WeekTexts week;
    BackgroundList list;
    // A reference into list, so tests read and set the very index the apply moves.
    int &index = list.index;
    bool setterWorks = true;
    QStringList given;
};

} // namespace

TEST_F(ApplyTest, BackgroundsAreUsedFromTheLastDownToTheSecond)
{
    for (const char *name : {"A1.bmp", "b1.bmp", "b2.bmp", "b3.bmp"})
        background(QString::fromLatin1(name), 700, 480);
    setList({"A1.bmp", "b1.bmp", "b2.bmp", "b3.bmp"});
    // With four entries and index 3 the order is 3, 2, 1 and then back to 3, never 0, which gives
    // b3, b2, b1, b3, b2.
    index = 3;
    QStringList used;
    for (int i = 0; i < 5; ++i)
        used.append(apply());
    EXPECT_EQ(used, (QStringList{"b3.bmp", "b2.bmp", "b1.bmp", "b3.bmp", "b2.bmp"}));

    index = 0; // entry 0 only while the index is 0; then the last
    EXPECT_EQ(apply(), QStringLiteral("A1.bmp"));
    EXPECT_EQ(index, 3);
}

// Entries A1, b1, b2 and b3 are listed, but b2 has no file.
TEST_F(ApplyTest, AMissingBackgroundMovesTheIndexUpAndEndsTheApply)
{
    for (const char *name : {"A1.bmp", "b1.bmp", "b3.bmp"})
        background(QString::fromLatin1(name), 700, 480);
    setList({"A1.bmp", "b1.bmp", "b2.bmp", "b3.bmp"});
    // Index 2 names the missing b2, so that apply fails and the index moves up to 3. The next
    // apply uses b3 and steps back down to 2, failing again. The setter runs only for the two
    // successes, hence given holds 2.
    index = 2;
    QStringList used;
    for (int i = 0; i < 4; ++i)
        used.append(apply());
    EXPECT_EQ(used, (QStringList{"failed", "b3.bmp", "failed", "b3.bmp"}));
    EXPECT_EQ(given.size(), 2);

    index = 3; // the last entry missing wraps to 1
    QFile::remove(picture(QStringLiteral("b3.bmp")));
    EXPECT_EQ(apply(), QStringLiteral("failed"));
    EXPECT_EQ(index, 1);

    // Entry 0 missing with index 0: nothing but Content.bmp, again and again.
    setList({"gone.bmp", "b1.bmp"});
    index = 0;
    // Removed first, so the check at the end shows that a failing apply still writes the week's
    // picture.
    QFile::remove(picture(QStringLiteral("Content.bmp")));
    EXPECT_EQ(apply(), QStringLiteral("failed"));
    EXPECT_EQ(apply(), QStringLiteral("failed"));
    // The index never moves off 0 here, so each later apply tries the same missing entry.
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(QFile::exists(picture(QStringLiteral("Content.bmp"))));
}

TEST_F(ApplyTest, ListNamesFindTheirPicturesWithoutRegardToCase)
{
    background(QStringLiteral("Sea.bmp"), 700, 480);
    // The name holds a backslash, a space and a colon; matching takes the whole name as it is,
    // ignoring only case.
    background(QStringLiteral("a\\b 12:30.bmp"), 700, 480);
    setList({"A1.bmp", "a\\B 12:30.BMP", "sea.bmp"});
    // Index 2 gives sea.bmp first, found as Sea.bmp, and the next apply steps down to index 1.
    index = 2;
    EXPECT_EQ(apply(), QStringLiteral("Sea.bmp"));
    EXPECT_EQ(apply(), QStringLiteral("a\\b 12:30.bmp"));
}

TEST_F(ApplyTest, TheNotesLandInTheUpperRightOfA1280By768Background)
{
    background(QStringLiteral("A1.bmp"), 1280, 768, 128);
    setList({"A1.bmp"});
    ASSERT_NE(apply(), QStringLiteral("failed"));
    // The week's picture is written as it was drawn.
    EXPECT_EQ(readWholeFile(picture(QStringLiteral("Content.bmp"))), encodeBmp(drawWeekPicture(week)));
    const Bitmap result = readBmp(picture(QStringLiteral("Mix.bmp")));
    ASSERT_EQ(QSize(result.width(), result.height()), QSize(1280, 768));
    // Half-black text on the grey stands far above the JPEG's noise, which
    // stays within the 8 x 8 blocks the text touches.
    QRect changed;
    // Only the blue byte of each pixel is read, and the box grows around every pixel more than 32
    // levels away from the grey 128.
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (std::abs(result.row(y)[3 * x] - 128) > 32)
                changed = changed.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(changed.isEmpty());
    // The content, 650 x 450, sits 50 pixels from the right and 30 from the top, covering
    // 580..1229 by 30..479. Widened to the enclosing 8 x 8 blocks, that becomes 576..1231 by
    // 24..487.
    EXPECT_TRUE(QRect(QPoint(576, 24), QPoint(1231, 487)).contains(changed)) << changed.left() << "," << changed.top()
                                                                            << " " << changed.right() << ","
                                                                            << changed.bottom();
}

TEST_F(ApplyTest, TheWallpaperIsTheJpegPassedBackTo24Bits)
{
    background(QStringLiteral("A1.bmp"), 1280, 768);
    setList({"A1.bmp"});
    ASSERT_NE(apply(), QStringLiteral("failed"));
    const QString mixBmp = picture(QStringLiteral("Mix.bmp"));
    // The setter is handed Mix.bmp once and never the JPEG.
    ASSERT_EQ(given, QStringList{mixBmp});
    const Bitmap wallpaper = readBmp(mixBmp);
    EXPECT_EQ(wallpaper.bitsPerPixel(), 24);
    EXPECT_EQ(QSize(wallpaper.width(), wallpaper.height()), QSize(1280, 768));
    const QByteArray jpeg = readWholeFile(picture(QStringLiteral("Mix.Jpg")));
    EXPECT_TRUE(jpeg.contains("\xFF\xC0")); // baseline
    const Bitmap decoded = decodeJpeg(jpeg);
    // Byte equality with the decoded Mix.Jpg shows that Mix.bmp is made from the JPEG, not from
    // the picture before encoding.
    EXPECT_TRUE(std::equal(decoded.bits(), decoded.bits() + decoded.stride() * decoded.height(), wallpaper.bits()));
}

TEST_F(ApplyTest, AJpegNamedInTheListGivesTheContentPictureAlone)
{
    // An 800 x 600 photo written as JPEG; its size does not carry over, and the wallpaper comes
    // out at the content's 650 x 450.
    Bitmap photo(800, 600, 24);
    writeFileAtomically(picture(QStringLiteral("photo.jpg")), encodeJpeg(photo));
    setList({"photo.jpg"});
    ASSERT_NE(apply(), QStringLiteral("failed"));
    const Bitmap wallpaper = readBmp(picture(QStringLiteral("Mix.bmp")));
    EXPECT_EQ(QSize(wallpaper.width(), wallpaper.height()), QSize(650, 450));

    // An entry that is neither BMP nor JPEG makes the apply fail even though its file exists.
    setList({"notes.txt"});
    writeFileAtomically(picture(QStringLiteral("notes.txt")), "text");
    EXPECT_EQ(apply(), QStringLiteral("failed"));
}

TEST_F(ApplyTest, WhenNoSetterWorksTheIndexStaysAndThePictureIsNamed)
{
    background(QStringLiteral("A1.bmp"), 700, 480);
    background(QStringLiteral("b.bmp"), 700, 480);
    setList({"A1.bmp", "b.bmp"});
    index = 1;
    setterWorks = false;
    try {
        applyOrThrow();
        // Reached only when applyOrThrow returns instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const WallpaperNotSet &error) {
        EXPECT_EQ(error.picturePath, picture(QStringLiteral("Mix.bmp")));
        EXPECT_EQ(std::string(error.what()), "nothing works here");
    }
    // The index stays at 1 after the setter fails, even though Mix.bmp was already written.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(QFile::exists(picture(QStringLiteral("Mix.bmp"))));

    setList({});
    EXPECT_EQ(apply(), QStringLiteral("failed")); // an empty list has nothing to compose on
}

namespace {

double luminance(QRgb c)
{
    // Linearises each sRGB channel and weights red, green and blue into relative luminance, from 0
    // for black to 1 for white.
    const auto linear = [](int v) { const double x = v / 255.0; return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The worst contrast, over 64-pixel tiles (at scale 1) of the week, between
// the mean luminance of the written text and of the pixels up to two (scaled)
// pixels around it; the text is where Content.bmp is not white.
double worstContrast(const Bitmap &content, const Bitmap &written, double scale)
{
    // At scale 1, on a 1280-wide picture with 650-wide content, left is 1280 - 50 - 650 = 580 and
    // top is 30.
    const int left = written.width() - int(std::lround(50 * scale)) - content.width(), top = int(std::lround(30 * scale));
    const int ring = int(std::lround(2 * scale)), tile = int(std::lround(64 * scale));
    const auto ink = [&](int x, int y) { return content.pixel(x, y) != qRgb(255, 255, 255); };
    // Each tile keeps the ink luminance sum, the ink count, the ring luminance sum and the ring
    // count; std::map zero-fills a new array.
    std::map<std::pair<int, int>, std::array<double, 4>> tiles;
    for (int y = 0; y < content.height(); ++y)
        for (int x = 0; x < content.width(); ++x) {
            std::array<double, 4> &t = tiles[{y / tile, x / tile}];
            bool near = false;
            // Near means there is ink within ring pixels in either direction, clamped at the
            // content edges; the scan stops at the first ink found.
            for (int v = std::max(0, y - ring); v <= std::min(content.height() - 1, y + ring) && !near; ++v)
                for (int u = std::max(0, x - ring); u <= std::min(content.width() - 1, x + ring) && !near; ++u)
                    near = ink(u, v);
            if (!near)
                continue;
            const int i = ink(x, y) ? 0 : 2;
            t[i] += luminance(written.pixel(left + x, top + y));
            t[i + 1] += 1;
        }
    double worst = 100;
    for (const auto &[place, t] : tiles)
        if (t[1] >= 8 && t[3] > 0) {
            const double a = t[0] / t[1], b = t[2] / t[3];
            // The lighter mean over the darker, each plus 0.05: equal means give 1, and black on
            // white gives 1.05 / 0.05 = 21.
            worst = std::min(worst, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
    return worst;
}

// A deterministic stand-in for a photo: colour(x, y) at each pixel.
template<typename Colour>
Bitmap photo(int width, int height, Colour colour)
{
    Bitmap picture(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = colour(x, y);
            std::uint8_t *p = picture.row(y) + 3 * x;
            // Bytes are stored blue, green, red, the order in which the other checks here read
            // rows.
            p[0] = std::uint8_t(qBlue(c)), p[1] = std::uint8_t(qGreen(c)), p[2] = std::uint8_t(qRed(c));
        }
    return picture;
}

// The rows of the week's first line in a written picture on a plain
// background of level 200, the text laid at 100, and the mean step between
// neighbours across the text's edges (100 when sharp, less when blurred).
struct TextMeasure {
    int rows = 0;
    double edgeStep = 0;
};
TextMeasure measureFirstLine(const Bitmap &written, double scale)
{
    const auto S = [scale](int v) { return int(std::lround(v * scale)); };
    // The rectangle starts 2 scaled pixels inside the content's left edge and 25 below its top,
    // and is 200 x 20. At scale 1 on a 1920-wide picture it covers x 1222..1421 and y 55..74.
    const QRect line(written.width() - S(50) - S(650) + S(2), S(30) + S(25), S(200), S(20));
    int top = INT_MAX, bottom = -1, edges = 0;
    double steps = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            // Reading x + 1 at the rectangle's right end still stays inside the picture.
            const int level = qGreen(written.pixel(x, y)), next = qGreen(written.pixel(x + 1, y));
            // 150 lies between the text level 100 and the background level 200.
            if (level < 150)
                top = std::min(top, y), bottom = std::max(bottom, y);
            if ((level < 150) != (next < 150))
                steps += std::abs(level - next), ++edges;
        }
    // max(1, edges) keeps a line without edges from dividing by zero.
    return {bottom - top + 1, steps / std::max(1, edges)};
}

} // namespace

TEST_F(ApplyTest, EachMonitorGetsItsOwnPictureAtItsPixelsAndScale)
{
    background(QStringLiteral("A1.bmp"), 1280, 768, 200);
    setList({"A1.bmp"});
    week[0] = QStringLiteral("开会 Meeting");
    Wallpapers handed;
    MonitorLayout layout = MonitorLayout::Each;
    const auto applyOn = [&](const Monitors &monitors) {
        return applyWeekToDesktop(week, list, folder, monitors,
                                  {[&] { return layout; }, [&](const Wallpapers &w) { handed = w; return QStringLiteral("fake"); }});
    };
    // The scale 1 picture is the yardstick for size and sharpness.
    const Monitors one = *parseMonitors(QStringLiteral("1920x1080"));
    applyOn(one);
    const Bitmap onePicture = readBmp(picture(QStringLiteral("Mix.bmp")));
    const TextMeasure single = measureFirstLine(onePicture, 1);
    // What a desktop stretching that picture to a 3840 x 2160 monitor would show.
    const TextMeasure stretched = measureFirstLine(stretchPicture(onePicture, QSize(3840, 2160)), 2);

    // HiDPI is 3840 x 2160 at scale 2, and Side is 1920 x 1080 at scale 1.
    const Monitors two = *parseMonitors(QStringLiteral("HiDPI:3840x2160@2,Side:1920x1080"));
    const ApplyResult result = applyOn(two);
    EXPECT_EQ(result.pictures, (QStringList{picture(QStringLiteral("Mix.bmp")), picture(QStringLiteral("Mix-2.bmp"))}));
    ASSERT_EQ(handed.pictures.size(), 2);
    EXPECT_EQ(handed.pictures[0].monitor + handed.pictures[0].path, QStringLiteral("HiDPI") + result.pictures[0]);
    EXPECT_EQ(handed.pictures[1].monitor + handed.pictures[1].path, QStringLiteral("Side") + result.pictures[1]);
    // HiDPI's 3840 pixels at scale 2 cover 1920 units, so Side starts at x 1920.
    EXPECT_EQ(handed.pictures[1].area, QRect(1920, 0, 1920, 1080));
    EXPECT_TRUE(handed.spanned.isEmpty());
    // The week is drawn once at scale 2, the HiDPI monitor's scale.
    EXPECT_EQ(readWholeFile(picture(QStringLiteral("Content.bmp"))), encodeBmp(drawWeekPicture(week, {}, 2)));
    const Bitmap sharp = readBmp(result.pictures[0]), side = readBmp(result.pictures[1]);
    EXPECT_EQ(QSize(sharp.width(), sharp.height()), QSize(3840, 2160));
    EXPECT_EQ(QSize(side.width(), side.height()), QSize(1920, 1080));

    // Twice as tall on the monitor of scale 2, and no more blurred.
    const TextMeasure twice = measureFirstLine(sharp, 2);
    // Rows must roughly double. The edge step may be at most 2 below the scale 1 picture, and must
    // beat the stretched picture by more than 10.
    EXPECT_NEAR(double(twice.rows) / single.rows, 2.0, 0.2) << twice.rows << " rows against " << single.rows;
    EXPECT_GE(twice.edgeStep, single.edgeStep - 2) << twice.edgeStep << " against " << single.edgeStep;
    EXPECT_GT(twice.edgeStep, stretched.edgeStep + 10) << twice.edgeStep << " against " << stretched.edgeStep;
    std::printf("text rows %d at scale 1, %d at scale 2; mean step at its edges %.1f, %.1f (%.1f stretched)\n",
                single.rows, twice.rows, single.edgeStep, twice.edgeStep, stretched.edgeStep);

    // A desktop that spans one picture gets the monitors side by side, each as its own picture.
    layout = MonitorLayout::Spanned;
    // Two 1920 x 1080 monitors side by side make a 3840 x 1080 span.
    applyOn(*parseMonitors(QStringLiteral("L:1920x1080,R:1920x1080")));
    ASSERT_EQ(handed.spanned, picture(QStringLiteral("Mix-span.bmp")));
    const Bitmap span = readBmp(handed.spanned), right = readBmp(picture(QStringLiteral("Mix-2.bmp")));
    ASSERT_EQ(QSize(span.width(), span.height()), QSize(3840, 1080));
    // Three rows of the span's right half must equal, byte for byte, the right monitor's own
    // picture, Mix-2.bmp.
    for (int y : {0, 100, 1079})
        EXPECT_TRUE(std::equal(right.row(y), right.row(y) + 3 * 1920, span.row(y) + 3 * 1920)) << y;
}

TEST_F(ApplyTest, TheWeekStandsOutOnLightDarkAndBusyBackgrounds)
{
    // Mixed scripts, a symbol, an empty day and long text, so every kind of stroke meets the
    // background.
    week = {QStringLiteral("开会 Meeting 9:00"), QStringLiteral("写报告，总结本周的工作"), QStringLiteral("Sport"),
            QStringLiteral("√ 健身"), QString(), QStringLiteral("周末 & family")};
    const struct {
        const char *name;
        Bitmap background;
        double least;
    } cases[] = {
        {"light sky", makeDefaultBackground(), 3},
        {"night", photo(1600, 900, [](int x, int y) {
             // A sparse scattering of lit pixels on a dark blue gradient that lightens downwards.
             const bool light = (x * 7919 + y * 104729) % 997 == 0; // a few windows lit
             return light ? qRgb(255, 220, 150) : qRgb(10 + y / 60, 14 + y / 50, 30 + y / 40);
         }), 3},
        {"busy", photo(1600, 900, [](int x, int y) {
             // Sine waves in red and green, plus a 24-pixel checker of strong and weak blue, so
             // light and dark change within a few pixels.
             return qRgb(int(127 + 127 * std::sin(x / 7.0)), int(127 + 127 * std::sin((x + y) / 11.0)),
                         (x / 24 + y / 24) % 2 ? 230 : 40);
         }), 3},
        {"white", photo(1280, 768, [](int, int) { return qRgb(240, 240, 240); }), 3},
    };
    // Every case overwrites bg.bmp and uses a one-entry list, so Mix.bmp belongs to the current
    // case.
    for (const auto &c : cases) {
        writeBmp(picture(QStringLiteral("bg.bmp")), c.background);
        setList({"bg.bmp"});
        ASSERT_NE(apply(), QStringLiteral("failed")) << c.name;
        const Bitmap written = readBmp(picture(QStringLiteral("Mix.bmp")));
        // The freshly drawn week marks where the ink is; only the written picture is measured.
        const double contrast = worstContrast(drawWeekPicture(week), written, 1);
        std::printf("%s: worst contrast %.2f\n", c.name, contrast);
        EXPECT_GE(contrast, c.least) << c.name;
    }
    // Where black text stands out already (the white one) the picture is the classic blend.
    Bitmap content = drawWeekPicture(week), background = readBmp(picture(QStringLiteral("bg.bmp")));
    // bg.bmp is re-read after the loop, so this checks the white case, the last one written,
    // against a plain blend encoded the same way.
    EXPECT_EQ(readWholeFile(picture(QStringLiteral("Mix.Jpg"))), encodeJpeg(blend(content, background, 30, 50), 90));
}
