// "自动更新壁纸": the wallpaper drawn again once edits pause, on the background of the last apply.
#include "app/WallpaperFollower.h"
#include "dialogs/ApplyQuestionDialog.h"
#include "formats/LineFile.h"
#include "pictures/BmpReader.h"
#include "tests/app/ShownProgram.h"

#include <QPushButton>

using namespace tavi;

namespace {

// Fires only when the test says; the wait asked for is kept.
class FakeTimer : public PauseTimer {
public:
    void start(std::chrono::milliseconds wait, std::function<void()> fired) override
    {
        this->wait = wait;
        this->fired = std::move(fired);
        ++starts;
    }
    void stop() override { fired = nullptr; }
    void fire() { std::exchange(fired, nullptr)(); }

    std::chrono::milliseconds wait{0};
    std::function<void()> fired;
    int starts = 0;
};

Bitmap filled(QRgb colour)
{
    Bitmap picture(700, 480, 24);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            picture.row(y)[3 * x] = std::uint8_t(qBlue(colour));
            picture.row(y)[3 * x + 1] = std::uint8_t(qGreen(colour));
            picture.row(y)[3 * x + 2] = std::uint8_t(qRed(colour));
        }
    return picture;
}

} // namespace

TEST(WallpaperFollower, WaitsForTenQuietSecondsAndDrawsAtMostEveryTenSeconds)
{
    test::FakeClock clock{QDateTime(QDate(2010, 6, 1), QTime(8, 0))};
    auto owned = std::make_unique<FakeTimer>();
    FakeTimer &timer = *owned;
    int redraws = 0;
    WallpaperFollower follower(clock, std::move(owned), [&] { ++redraws; });
    const auto at = [&](int seconds) { clock.at_ = QDateTime(QDate(2010, 6, 1), QTime(8, 0, seconds)); };

    follower.edited();
    at(5);
    follower.edited(); // typing on: the pause starts again
    EXPECT_EQ(timer.starts, 2);
    EXPECT_EQ(timer.wait, std::chrono::seconds(10));
    at(15);
    timer.fire();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(follower.waiting());

    // Called back early (a clock that ran ahead, a nested wait): it waits out the rest of the ten seconds.
    at(16);
    follower.edited();
    at(19);
    timer.fire();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(timer.wait, std::chrono::seconds(6));
    at(25);
    timer.fire();
    EXPECT_EQ(redraws, 2);
}

class AutoWallpaperTest : public test::ShownProgram {
protected:
    void SetUp() override
    {
        writeBmp(folder.folder() + QStringLiteral("source/DeskTopBG/red.bmp"), filled(qRgb(255, 0, 0)));
        writeBmp(folder.folder() + QStringLiteral("source/DeskTopBG/blue.bmp"), filled(qRgb(0, 0, 255)));
        writeLineFile(folder.folder() + QStringLiteral("Data/BGPicList.ini"), {"A1.bmp", "A1.bmp", "blue.bmp", "red.bmp"});
        ShownProgram::SetUp();
        auto owned = std::make_unique<FakeTimer>();
        timer = owned.get();
        window->setRedrawTimer(std::move(owned));
        window->setWallpaperSetter([this](const QString &path) {
            given.append(path);
            return QStringLiteral("test");
        });
        window->setWallpaperShown([this](const QString &) { return desktopShowsOurs; });
        window->setRefreshAtLogin([this](bool on) { loginSwitch.append(on); });
        // The question is answered OK at every click; a redraw must never ask it.
        dialogs.whileModal = [](QDialog *shown) { static_cast<ApplyQuestionDialog *>(shown)->okButton()->click(); };
    }
    void edit(const QString &text)
    {
        QTest::keyClicks(box(1), text);
        clock.at_ = clock.at_.addSecs(1);
    }
    // The colour of the wallpaper away from the notes.
    QRgb wallpaperCorner() const
    {
        return readBmp(folder.folder() + QStringLiteral("source/DeskTopBG/Mix.bmp")).pixel(690, 470);
    }

    FakeTimer *timer = nullptr;
    QStringList given;
    bool desktopShowsOurs = true;
    QList<bool> loginSwitch;
};

TEST_F(AutoWallpaperTest, NothingIsRedrawnBeforeAFirstApplyNorWithTheItemOff)
{
    EXPECT_TRUE(window->autoWallpaper().on);
    edit(QStringLiteral("mon"));
    EXPECT_FALSE(window->redrawWaiting());

    window->applyToDesktop();
    ASSERT_EQ(given.size(), 1);
    QAction *follow = item(window->optionsMenu(), "N_AutoWallpaper");
    ASSERT_TRUE(follow->isChecked());
    follow->trigger();
    EXPECT_EQ(loginSwitch, QList<bool>{false});
    EXPECT_EQ(readLineFile(folder.folder() + QStringLiteral("Data/AutoWallpaper.ini"))->value(0), QStringLiteral("0"));
    edit(QStringLiteral("tue"));
    EXPECT_FALSE(window->redrawWaiting());

    // Kept across runs: the next start shows it off, and switching it on again asks the login entry back.
    program.reset();
    ShownProgram::SetUp();
    window->setRefreshAtLogin([this](bool on) { loginSwitch.append(on); });
    follow = item(window->optionsMenu(), "N_AutoWallpaper");
    EXPECT_FALSE(follow->isChecked());
    follow->trigger();
    EXPECT_EQ(loginSwitch, (QList<bool>{false, true}));
    EXPECT_TRUE(window->autoWallpaper().on);
}

TEST_F(AutoWallpaperTest, EditsRedrawOnTheLastAppliedBackgroundWithoutQuestionOrIndexMove)
{
    window->applyToDesktop(); // red.bmp, the last line; the next click would take blue.bmp
    ASSERT_EQ(given.size(), 1);
    EXPECT_GT(qRed(wallpaperCorner()), 200);
    const int index = window->backgrounds().index;
    EXPECT_EQ(window->autoWallpaper().background, QStringLiteral("red.bmp"));

    edit(QStringLiteral("meet"));
    edit(QStringLiteral(" at 10"));
    EXPECT_TRUE(window->redrawWaiting());
    EXPECT_EQ(given.size(), 1); // nothing while the user types
    clock.at_ = clock.at_.addSecs(10);
    timer->fire();
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(dialogs.modalWindows.size(), 1u); // the first click's question only
    EXPECT_EQ(window->backgrounds().index, index);
    EXPECT_GT(qRed(wallpaperCorner()), 200);
    EXPECT_LT(qBlue(wallpaperCorner()), 60);

    // A wallpaper the user chose since is left alone.
    desktopShowsOurs = false;
    edit(QStringLiteral("x"));
    clock.at_ = clock.at_.addSecs(10);
    timer->fire();
    EXPECT_EQ(given.size(), 2);

    // The next start still knows what was applied.
    program.reset();
    ShownProgram::SetUp();
    EXPECT_EQ(window->autoWallpaper().background, QStringLiteral("red.bmp"));
    EXPECT_EQ(window->autoWallpaper().wallpaper, folder.folder() + QStringLiteral("source/DeskTopBG/Mix.bmp"));
}
