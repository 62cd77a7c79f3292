/*
 * Exercises the notebook's main window and program start-up end to end. Each fixture test builds a
 * Program on a temporary program folder with a fake clock, screen and dialog set, starts it, and
 * drives the window through its widgets, synthetic input and direct calls. The test then reads
 * what the program stored, straight from the notes database through NotesInspector, and from
 * Data/FormSize.ini as a line file. Saves pass through a writer, so tests call stored() before
 * reading the database. The plain tests build their own fakes and cover the date label, end
 * signals and the ways a start can fail.
 */
#include "app/Program.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/SearchDialog.h"
#include "notes/WeekHistory.h"
#include "platform/EndSignals.h"
#include "formats/LineFile.h"
#include "widgets/RichEdit.h"
#include "tests/TestData.h"
#include "tests/app/ShownProgram.h"
#include "tests/support/NotesFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace tavi;

namespace {

// A Sunday, so the date label for it ends in the Sunday character; every fixture test that passes
// no time of its own starts at this moment.
const QDateTime kSunday6June2010(QDate(2010, 6, 6), QTime(9, 30));

// The whole program started on a temporary program folder with a fixed clock.
class MainWindowTest : public ::testing::Test {
protected:
    // Must run before any other helper, since program and window stay null until here; a failed
    // ASSERT only returns from this helper, so window stays null after a failed start.
    void start(const QDateTime &now = kSunday6June2010)
    {
        clock = std::make_unique<test::FakeClock>(now);
        // The end callback only counts requests, so a test can check that the program asked to end
        // without the test process quitting.
        program = std::make_unique<Program>(folder.folder(), *clock, screen, dialogs, [this] { ++endRequests; });
        ASSERT_TRUE(program->start());
        window = program->mainWindow();
    }
    // Kept apart from start() so a test can look at the window, and at what was stored, before the
    // window appears.
    void show()
    {
        window->show();
        ASSERT_TRUE(window->hasBeenShown());
    }
    // Days are numbered 1 to 6 from Monday, while dayBoxes is indexed from zero: box(1) is Monday
    // and box(6) Saturday.
    RichEdit *box(int day) const { return window->dayBoxes()[day - 1]; }
    QAction *item(QMenu *menu, const char *name) const { return test::menuItem(menu, name); }
    // Waits until the writer has stored every save, then lets its reports through.
    void stored()
    {
        program->notes().flush();
        QCoreApplication::processEvents();
    }
    // The shown slot's button text is red and the others are black, so the colour tells which slot
    // is current.
    QColor buttonColour(int slot) const
    {
        return window->weekButton(slot)->palette().color(QPalette::ButtonText);
    }

    test::ProgramFolderFixture folder;
    // Opens the same database file the program uses, so rows can be planted before start() and
    // read back after saves.
    test::NotesInspector inspector{folder.databasePath()};
    test::FakeDialogs dialogs;
    // A 1280 by 800 screen; the tests work out maximising and first-start centring against it.
    test::FakeScreen screen{QSize(1280, 800)};
    std::unique_ptr<test::FakeClock> clock;
    std::unique_ptr<Program> program;
    MainWindow *window = nullptr;
    // Raised only by the end callback handed to Program.
    int endRequests = 0;
};

} // namespace

TEST(DateLabel, NoLeadingZerosAndTheWeekdayInBrackets)
{
    // Day and month carry no leading zero; 1 June 2010 was a Tuesday, so its weekday character
    // differs from the one for 6 June.
    EXPECT_EQ(dateLabelText(QDate(2010, 6, 6)), QStringLiteral("今天是 2010年6月6日(日)"));
    EXPECT_EQ(dateLabelText(QDate(2010, 6, 1)), QStringLiteral("今天是 2010年6月1日(二)"));
    EXPECT_EQ(dateLabelText(QDate(2026, 12, 10)), QStringLiteral("今天是 2026年12月10日(四)"));
}

TEST_F(MainWindowTest, StartUpShowsTodaysMonthAndSlotAWithoutWriting)
{
    // Planted before start so the loading path reads it; only Monday's memo is given.
    inspector.insertWeek(QStringLiteral("tb_A"), QStringLiteral("20106"), WeekMemos{"{\\rtf1 plan\\par}"});
    start();
    EXPECT_EQ(window->dateLabel()->text(), QStringLiteral("今天是 2010年6月6日(日)"));
    // Year followed by month with no zero padding, so June 2010 is 20106.
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20106"));
    // Only the month number, because the shown month is in the current year; a month in another
    // year also shows its year.
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("6"));
    EXPECT_EQ(window->currentSlot(), 1);
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("plan"));
    EXPECT_EQ(buttonColour(1), QColor(255, 0, 0));
    for (int slot = 2; slot <= 5; ++slot)
        EXPECT_EQ(buttonColour(slot), QColor(0, 0, 0));
    EXPECT_FALSE(box(1)->isReadOnly()); // the week loaded: it takes typing
    EXPECT_FALSE(window->hasBeenShown());

    show();
    // Showing the window stored nothing: the planted row is still the only one, and its Monday
    // memo matches the planted bytes.
    EXPECT_EQ(inspector.rows(QStringLiteral("tb_A")).size(), 1u);
    EXPECT_EQ(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0), QByteArray("{\\rtf1 plan\\par}"));
}

TEST_F(MainWindowTest, OneTypedCharacterRewritesAllSixColumns)
{
    start();
    show();
    // One character typed into Friday's box is enough to create the month's row.
    QTest::keyClicks(box(5), QStringLiteral("x"));
    stored();
    // The first edit of a new month makes its row.
    ASSERT_EQ(inspector.rows(QStringLiteral("tb_A")).size(), 1u);
    // Every day's column equals its box's RTF, not just Friday's, so one edit writes the whole
    // week.
    for (int day = 1; day <= 6; ++day)
        EXPECT_EQ(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), day - 1), box(day)->rtf()) << day;

    QTest::keyClicks(box(5), QStringLiteral("y"));
    stored();
    // The second edit updates the same row instead of adding another.
    EXPECT_EQ(inspector.rows(QStringLiteral("tb_A")).size(), 1u);
    // DayNote turns the stored RTF into plain text; column 4 is Friday.
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 4)).plainText(), QStringLiteral("xy"));
}

TEST_F(MainWindowTest, LeavingABoxForAnotherSavesEvenWithoutAChange)
{
    start();
    show();
    // Focus changes only reach the boxes while the window is active, so the test waits for
    // activation first.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    box(1)->setFocus();
    ASSERT_TRUE(inspector.rows(QStringLiteral("tb_A")).empty());
    // Moving to Tuesday saves the unchanged, empty week it leaves, and that save creates the first
    // row.
    box(2)->setFocus(Qt::TabFocusReason);
    stored();
    EXPECT_EQ(inspector.rows(QStringLiteral("tb_A")).size(), 1u);
}

TEST_F(MainWindowTest, MonthLabelOpensTheMonthMenuBelowItAndOnRightClicksAfterwards)
{
    // Partly left of the screen, so that the menu (with its key column) fits where it is asked to open.
    writeLineFile(folder.folder() + QStringLiteral("Data/FormSize.ini"),
                  {QStringLiteral("1"), QStringLiteral("898"), QStringLiteral("501"), QStringLiteral("-200"), QStringLiteral("0")});
    start();
    show();
    // Before the first left click, right clicks are not routed as the label's own menu request.
    EXPECT_NE(window->monthLabel()->contextMenuPolicy(), Qt::CustomContextMenu);
    QTest::mouseClick(window->monthLabel(), Qt::LeftButton);
    EXPECT_TRUE(window->monthMenu()->isVisible());
    // The menu opens at the label's bottom-left corner, in screen coordinates.
    EXPECT_EQ(window->monthMenu()->pos(), window->monthLabel()->mapToGlobal(QPoint(0, window->monthLabel()->height())));
    window->monthMenu()->close();
    // The label takes a custom context menu only after the menu has been opened once.
    EXPECT_EQ(window->monthLabel()->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(MainWindowTest, SlotSwitchStoresTheShownSlotAndLoadsTheChosenOne)
{
    inspector.insertWeek(QStringLiteral("tb_C"), QStringLiteral("20106"), WeekMemos{"{\\rtf1 week C\\par}"});
    start();
    show();
    // setContentText also triggers the automatic save, so week A is already stored before the
    // switch.
    box(2)->setContentText(QStringLiteral("week A")); // also saved on its own
    stored();
    // Overwrites the stored Tuesday behind the program's back; seeing week A there again after the
    // switch proves that the switch itself stored the shown slot.
    inspector.exec(QStringLiteral("update tb_A set TuesdayCon = 'stale'"));
    window->weekButton(3)->click();
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 1)).plainText(), QStringLiteral("week A"));
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("week C"));
    // Tuesday is cleared instead of keeping week A's text, because C's planted row has only a
    // Monday memo.
    EXPECT_EQ(box(2)->toPlainText(), QString());
    EXPECT_EQ(window->currentSlot(), 3);
    EXPECT_EQ(buttonColour(3), QColor(255, 0, 0));
    EXPECT_EQ(buttonColour(1), QColor(0, 0, 0));
    // Loading C saved nothing under C.
    EXPECT_EQ(inspector.memo(QStringLiteral("tb_C"), QStringLiteral("20106"), 0), QByteArray("{\\rtf1 week C\\par}"));
}

TEST_F(MainWindowTest, MonthSwitchLoadsWithoutSaving)
{
    inspector.insertWeek(QStringLiteral("tb_B"), QStringLiteral("20103"), WeekMemos{"{\\rtf1 March\\par}"});
    start();
    show();
    // Moves to the empty week B first, so a month switch that saved would leave a June row in
    // tb_B.
    window->weekButton(2)->click();
    QMenu *menu = window->monthMenu();
    // Twelve month entries come first, then four more.
    ASSERT_EQ(menu->actions().size(), 16); // the months, then the years and today
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("1月"));
    EXPECT_EQ(menu->actions()[11]->text(), QStringLiteral("12月"));
    // Index 2 is the third month, March, which the row planted under 20103 fills.
    menu->actions()[2]->trigger();
    EXPECT_EQ(inspector.rows(QStringLiteral("tb_B")).size(), 1u); // June's empty week B was not stored
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20103"));
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("March"));
    // The slot stays B across the month switch.
    EXPECT_EQ(window->currentSlot(), 2);
}

// The month chosen is the month shown, stored and kept for the next start.
TEST_F(MainWindowTest, TheMonthChosenIsShownStoredAndKept)
{
    start();
    show();
    // switchMonth takes a month of the shown year, so 5 gives 20105.
    window->switchMonth(5);
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20105"));
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("5"));
    box(1)->setContentText(QStringLiteral("May"));
    stored();
    // The edit is stored under the chosen May, not under today's June.
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20105"), 0)).plainText(), QStringLiteral("May"));
    window->closeAndSave();
    // The settings file uses CRLF line ends and holds the chosen month as its last line.
    EXPECT_TRUE(test::readFileBytes(folder.folder() + QStringLiteral("Data/FormSize.ini")).endsWith("\r\n5\r\n"));
}

TEST_F(MainWindowTest, ClosePathSavesTheWeekAndEndsTheProgram)
{
    start();
    show();
    {
        // The blocker is released at the end of the block, after the text is set, and no change
        // signal is sent afterwards.
        const QSignalBlocker unseen(box(1)); // an edit the automatic save has not stored
        box(1)->setContentText(QStringLiteral("last words"));
    }
    // Nothing is stored yet, so only the close path's own save can satisfy the final check.
    EXPECT_TRUE(inspector.rows(QStringLiteral("tb_A")).empty());
    // Through the close picture, as the user does it: over it, press, release,
    // sent to the window so that Qt routes them as it routes a real mouse's.
    QWidget *close = window->captionPicture("img_close_normal");
    // The centre of the close picture in window coordinates, because the events go to the window's
    // handle.
    const QPoint at = close->mapTo(window, close->rect().center());
    // Pressed, then dragged off before the release: cancelled, as with any button.
    QTest::mouseMove(window->windowHandle(), at);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    // The button is released 60 pixels left of and 40 pixels below the press.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at + QPoint(-60, 40));
    EXPECT_EQ(endRequests, 0);
    QTest::mouseMove(window->windowHandle(), at);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    // close.down records that the press landed on the picture.
    EXPECT_TRUE(window->captionPictures().close.down);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(endRequests, 1);
    // The close path stored the unseen edit in Monday's column.
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText(), QStringLiteral("last words"));
}

TEST_F(MainWindowTest, AnyOtherCloseEndsAtOnceWithoutSaving)
{
    start();
    show();
    // Signals stay blocked for the rest of the test, so the automatic save never sees this edit.
    box(1)->blockSignals(true); // an edit the automatic save has not seen
    box(1)->setContentText(QStringLiteral("unsaved"));
    // A plain close, not the caption picture path, so nothing is saved.
    window->close();
    EXPECT_EQ(endRequests, 1);
    EXPECT_TRUE(inspector.rows(QStringLiteral("tb_A")).empty());
}

TEST_F(MainWindowTest, FailingSavesAreToldOnceKeepTheTextAndMakeLeavingTheWeekAsk)
{
    start();
    show();
    const QString database = folder.databasePath(), away = database + QStringLiteral(".away");
    // Collects only the error dialogs' texts, in the order they were shown.
    const auto errors = [this] {
        QStringList texts;
        for (const auto &shown : dialogs.shown)
            if (shown.kind == QLatin1String("error"))
                texts.append(shown.text);
        return texts;
    };
    QTest::keyClicks(box(1), QStringLiteral("a"));
    // Renamed after the first keystroke, so the saves that follow fail inside a running program.
    ASSERT_TRUE(QFile::rename(database, away)); // the database goes away underneath
    QTest::keyClicks(box(1), QStringLiteral("bc"));
    stored();
    // Two failing edits give one error: a failure is told once.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_EQ(errors()[0], QStringLiteral("本周内容未能保存：数据库文件已被移走或替换"));
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("abc"));

    // Leaving the week asks; no, the default, stays.
    window->closeAndSave();
    window->close();
    window->switchSlot(2);
    EXPECT_EQ(dialogs.shown.back().kind, QStringLiteral("question"));
    // closeAndSave, close and switchSlot each asked once, and each answer kept the window, its
    // week and its slot.
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(), [](const auto &s) { return s.kind == "question"; }), 3);
    EXPECT_EQ(endRequests, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentSlot(), 1);
    // Asking added no further error dialog.
    EXPECT_EQ(errors().size(), 1);

    // Back in place: the next save stores everything, and the week may be left without a question.
    ASSERT_TRUE(QFile::rename(away, database));
    // With the database back, one keystroke stores all of abcd.
    QTest::keyClicks(box(1), QStringLiteral("d"));
    stored();
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText(), QStringLiteral("abcd"));

    // A week that cannot be read is told, and its boxes take no typing that could never be stored.
    ASSERT_TRUE(QFile::rename(database, away));
    // The last save succeeded, so the switch goes ahead, and its load then fails.
    window->switchMonth(5);
    ASSERT_EQ(errors().size(), 2);
    EXPECT_TRUE(errors()[1].startsWith(QStringLiteral("本周内容未能读取：")));
    EXPECT_TRUE(box(1)->toPlainText().isEmpty());
    EXPECT_TRUE(box(1)->isReadOnly());
    ASSERT_TRUE(QFile::rename(away, database));
    // Back in June with the database in place: the week loads, takes typing again and shows the
    // text stored earlier.
    window->switchMonth(6);
    EXPECT_FALSE(box(1)->isReadOnly());
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("abcd"));
    // The dialog count before the final close; an equal count afterwards means the close asked
    // nothing.
    const std::size_t before = dialogs.shown.size();
    window->close();
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(dialogs.shown.size(), before);
}

TEST_F(MainWindowTest, AClearedWeekComesBackFromTheHistoryWindow)
{
    start();
    show();
    box(1)->setContentText(QStringLiteral("plan"));
    stored();
    window->clearButton()->click(); // keeps what it clears as a version
    stored();
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText(), QString());

    // Runs while the history dialog is modal: it checks the single kept version, selects it and
    // restores it.
    dialogs.whileModal = [](QDialog *shown) {
        auto *history = static_cast<HistoryDialog *>(shown);
        ASSERT_EQ(history->versionList()->count(), 1);
        EXPECT_TRUE(history->versionList()->item(0)->text().contains(QStringLiteral("周一 plan")));
        history->versionList()->setCurrentRow(0);
        history->restoreButton()->click();
    };
    // Finds the history entry by its object name and triggers it, which opens the dialog handled
    // above.
    for (QAction *action : window->optionsMenu()->actions())
        if (action->objectName() == QLatin1String("N_History"))
            action->trigger();
    stored();
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("plan"));
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText(), QStringLiteral("plan"));
    // Two versions of slot A's June: plan, kept by the clear, and the empty week, kept when the
    // restore replaced it.
    EXPECT_EQ(weekVersions(inspector.database(), test::weekKey(1, QStringLiteral("20106"))).size(), 2u); // the empty week too
}

// Putting a version back changes the shown week like a switch: unsaved text
// is not replaced without the question, and after a failed load the restored
// week is loaded, so what is typed next is stored.
TEST_F(MainWindowTest, ARestoreGoesThroughTheGuardOfEveryWeekChange)
{
    start();
    show();
    box(1)->setContentText(QStringLiteral("plan"));
    stored();
    window->clearButton()->click(); // "plan" is kept as a version
    stored();
    // Opens the history and restores the newest version, row 0; both halves of the test use it.
    const auto restoreNewest = [this] {
        dialogs.whileModal = [](QDialog *shown) {
            auto *history = static_cast<HistoryDialog *>(shown);
            ASSERT_GE(history->versionList()->count(), 1);
            history->versionList()->setCurrentRow(0);
            history->restoreButton()->click();
        };
        item(window->optionsMenu(), "N_History")->trigger();
        stored();
    };
    const QString database = folder.databasePath(), away = database + QStringLiteral(".away");

    // Saves failing: the question comes first, and no keeps the text.
    ASSERT_TRUE(QFile::rename(database, away));
    // Typed while saves fail, so this text cannot be stored.
    QTest::keyClicks(box(1), QStringLiteral("unsaved"));
    stored();
    const auto questions = [this] {
        return std::count_if(dialogs.shown.begin(), dialogs.shown.end(), [](const auto &s) { return s.kind == "question"; });
    };
    const auto asked = questions();
    // The restore adds one question, and the typed text stays in the box.
    restoreNewest();
    EXPECT_EQ(questions(), asked + 1);
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("unsaved"));
    ASSERT_TRUE(QFile::rename(away, database));

    // A week that failed to load: the restore loads it, and typing is stored again.
    window->switchSlot(2);
    ASSERT_TRUE(QFile::rename(database, away));
    dialogs.questionAnswers = {true}; // slot 2 cannot be stored either: let it go
    // Loading slot 1 fails with the database away, so its boxes become read-only.
    window->switchSlot(1);
    EXPECT_TRUE(box(1)->isReadOnly());
    ASSERT_TRUE(QFile::rename(away, database));
    // The restore runs with the database back and loads the week, so the boxes accept typing
    // again.
    restoreNewest();
    EXPECT_FALSE(box(1)->isReadOnly());
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("plan"));
    // Puts the cursor at the end so that " more" is appended after plan.
    box(1)->moveCursor(QTextCursor::End);
    QTest::keyClicks(box(1), QStringLiteral(" more"));
    stored();
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText(), QStringLiteral("plan more"));
}

TEST_F(MainWindowTest, CtrlFFindsAnyYearAndShowsTheDayWithItsMatchSelected)
{
    inspector.insertWeek(QStringLiteral("tb_D"), QStringLiteral("20093"),
                         WeekMemos{QByteArray(), QByteArray(), "{\\rtf1\\ansi\\ansicpg936 first line\\par go to the Dentist\\par}"});
    start();
    show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    dialogs.whileModal = [](QDialog *shown) {
        auto *search = static_cast<SearchDialog *>(shown);
        QTest::keyClicks(search->field(), QStringLiteral("dent"));
        // The lowercase dent matches Dentist, the only result.
        ASSERT_EQ(search->results()->count(), 1);
        QTest::keyClick(search->field(), Qt::Key_Return);
    };
    // Ctrl+F on the window opens the search dialog modally; the fake records one modal window.
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20093"));
    // D is slot 4.
    EXPECT_EQ(window->currentSlot(), 4);
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("2009年3月")); // another year shows its year
    EXPECT_TRUE(box(3)->hasFocus());
    // The selection keeps the note's capital letter, so the match ignores case and selects the
    // note's own text.
    EXPECT_EQ(box(3)->textCursor().selectedText(), QStringLiteral("Dent"));

    // Back to this year's month; the year menu entries step from the shown one.
    item(window->monthMenu(), "N_Today")->trigger();
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20106"));
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("6"));
    // Steps back one year from the shown 2010 and keeps June.
    item(window->monthMenu(), "N_PreviousYear")->trigger();
    EXPECT_EQ(window->selectedYearMonth(), QStringLiteral("20096"));
    EXPECT_EQ(window->monthLabel()->text(), QStringLiteral("2009年6月"));
}

TEST_F(MainWindowTest, TheSessionsEndStoresTheWeekAndTheWindowSettings)
{
    start();
    show();
    {
        const QSignalBlocker unseen(box(3)); // typed, and not yet handed to the writer
        box(3)->setContentText(QStringLiteral("typed"));
    }
    window->setGeometry(40, 50, 1000, 600);
    // Stores the unseen edit and the new geometry, then asks once to end.
    window->endSession();
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 2)).plainText(), QStringLiteral("typed"));
    // Width, height, x and y follow the leading line.
    EXPECT_EQ(readLineFile(folder.folder() + QStringLiteral("Data/FormSize.ini"))->mid(1, 4),
              (QStringList{"1000", "600", "40", "50"}));
}

// Wayland: the compositor places the window and never says where, so
// maximising is its own, and the place read at the start stays while the
// size follows the window.
TEST_F(MainWindowTest, WithoutWindowPositionsTheCompositorMaximisesAndTheKnownPlaceIsStored)
{
    // The fake screen reports no window positions, as under a compositor that places windows
    // itself.
    screen.reportsPositions = false;
    start();
    show();
    // Maximising toggles the window's own maximised state and sets no geometry.
    window->toggleMaximised();
    EXPECT_TRUE(window->isMaximized());
    window->toggleMaximised();
    EXPECT_FALSE(window->isMaximized());
    window->setGeometry(0, 0, 1000, 600);
    window->endSession();
    // 187 is (1280 - 906) / 2 and 115 is (770 - 540) / 2, the place worked out at the first start;
    // the 0, 0 set above is never stored.
    EXPECT_EQ(readLineFile(folder.folder() + QStringLiteral("Data/FormSize.ini"))->mid(1, 4),
              (QStringList{"1000", "600", "187", "115"})); // 906 x 540 centred at the first start
}

// Chinese comes through an input method: committed text lands once in the
// focused box and is stored; text still being composed is never stored.
TEST_F(MainWindowTest, InputMethodTextIsStoredOnceAndItsPreeditNever)
{
    start();
    show();
    RichEdit *monday = box(1);
    monday->setFocus();
    const auto compose = [&](const QString &preedit, const QString &commit = {}) {
        // A preedit string with no attributes; the commit string is set separately, so one event
        // can carry either.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(monday, &event);
    };
    const auto storedMonday = [&] {
        stored();
        return DayNote(inspector.memo(QStringLiteral("tb_A"), QStringLiteral("20106"), 0)).plainText();
    };
    compose(QStringLiteral("ni"));
    // Still composing, so nothing is stored yet.
    compose(QStringLiteral("nihao"));
    EXPECT_EQ(storedMonday(), QString());
    // A commit with an empty preedit ends the composition, and the text lands once.
    compose({}, QStringLiteral("你好"));
    EXPECT_EQ(monday->toPlainText(), QStringLiteral("你好"));
    EXPECT_EQ(storedMonday(), QStringLiteral("你好"));

    compose(QStringLiteral("shijie")); // still composing when the session ends
    // The preedit never reaches the box's RTF.
    EXPECT_FALSE(monday->rtf().contains("shijie"));
    window->endSession();
    // Ending the session stores only the committed text.
    EXPECT_EQ(storedMonday(), QStringLiteral("你好"));
}

TEST(EndSignals, TermAndHangUpArriveInTheEventLoop)
{
    EndSignals ends;
    QList<int> received;
    QObject::connect(&ends, &EndSignals::received, [&](int number) { received.append(number); });
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    // qWaitFor spins the event loop, which is where EndSignals delivers what it caught.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    // The signals arrive in the order they were raised.
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP}));
}

TEST_F(MainWindowTest, FramelessWithCaptionPicturesThatFollowTheMouse)
{
    start();
    show();
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->captionPicture("img_max_normal")->isVisible());
    EXPECT_FALSE(window->captionPicture("img_max_highlight")->isVisible());
    // A move with no button held, at (3, 3) in both local and window coordinates, inside the
    // picture.
    QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->captionPicture("img_max_normal"), &over);
    EXPECT_TRUE(window->captionPicture("img_max_highlight")->isVisible());
    EXPECT_FALSE(window->captionPicture("img_max_normal")->isVisible());
    // A move over the background brings the normal picture back.
    QApplication::sendEvent(window->background(), &over);
    EXPECT_TRUE(window->captionPicture("img_max_normal")->isVisible());
    // The highlight picture sits one pixel left of the normal one.
    EXPECT_EQ(window->captionPicture("img_mini_highlight")->pos() + QPoint(1, 0),
              window->captionPicture("img_mini_normal")->pos());

    // Maximise twice from the remembered 906 x 540: full width, then back, centred.
    window->toggleMaximised();
    // Maximised, the window fills the full 1280 width and a height of 770.
    EXPECT_EQ(window->geometry(), QRect(0, 0, 1280, 770));
    // 858 is the close picture's x at the design width of 898; anchored to the right, it moves by
    // 1280 - 898 = 382, to 1240.
    EXPECT_EQ(window->captionPicture("img_close_normal")->x(), 858 + 1280 - 898); // anchored to the right
    window->toggleMaximised();
    // Back at 906 by 540, centred: x is (1280 - 906) / 2 = 187 and y is (770 - 540) / 2 = 115.
    EXPECT_EQ(window->geometry(), QRect(187, 115, 906, 540));
}

TEST_F(MainWindowTest, WeekPageAtTheDesignSize)
{
    // Stores exactly the design size, 898 by 501, at 10, 20.
    writeLineFile(folder.folder() + QStringLiteral("Data/FormSize.ini"),
                  {QStringLiteral("1"), QStringLiteral("898"), QStringLiteral("501"), QStringLiteral("10"), QStringLiteral("20")});
    start();
    show();
    EXPECT_EQ(window->size(), MainWindow::kDesignSize);
    EXPECT_EQ(window->weekPage()->size(), QSize(571, 406));
    EXPECT_EQ(box(1)->geometry(), QRect(1, 26, 188, 174));
    EXPECT_EQ(box(6)->geometry(), QRect(385, 226, 184, 177));
    // The window grows by 102 in width and 99 in height.
    window->resize(1000, 600); // the page follows the window
    // 571 + 102 = 673 and 406 + 99 = 505.
    EXPECT_EQ(window->weekPage()->size(), QSize(673, 505));
    // (673 - 4) / 3 is 223 in integer division, so Tuesday's box starts at 229.
    EXPECT_EQ(box(2)->geometry().left(), (673 - 4) / 3 + 4 + 2);
    // The month label keeps its distance from the right edge: 635 + 102 = 737.
    EXPECT_EQ(window->monthLabel()->x(), 635 + 102);
}

TEST(ProgramStart, ADatabaseThatCannotBeOpenedEndsTheProgramWithAMessage)
{
    // The first pass has no database file, the second has a text file in its place.
    for (const bool garbage : {false, true}) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        const QString database = dir.path() + QStringLiteral("/Data/UserData.db");
        if (garbage) {
            QFile file(database);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a database at all, just some text that is long enough to be read");
        }
        test::FakeClock clock(kSunday6June2010);
        test::FakeDialogs dialogs;
        test::FakeScreen screen(QSize(1280, 800));
        Program program(dir.path(), clock, screen, dialogs, [] {});
        EXPECT_FALSE(program.start());
        EXPECT_EQ(program.mainWindow(), nullptr);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("message"));
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("配置文件加载失败，请重试！"));
        // Without garbage the file still does not exist afterwards, so a failed start creates no
        // database.
        EXPECT_EQ(QFile::exists(database), garbage); // never created
    }
}

// Installed for every user: the program lays out the user's own folder at
// the first start, and never replaces what is there.
TEST(ProgramStart, APerUserFolderIsLaidOutAtTheFirstStartAndKeptAfterwards)
{
    QTemporaryDir home;
    // A per-user folder under a temporary home.
    const QString folder = home.path() + QStringLiteral("/.local/share/tavi/");
    test::FakeClock clock(kSunday6June2010);
    test::FakeScreen screen(QSize(1280, 800));
    const auto startIn = [&](const QString &where, test::FakeDialogs &dialogs) {
        Program program(where, clock, screen, dialogs, [] {}, Program::Folder::PerUser);
        const bool started = program.start();
        // Returns whether start succeeded, together with the exit code.
        return std::pair(started, program.exitCode());
    };
    test::FakeDialogs dialogs;
    EXPECT_EQ(startIn(folder, dialogs), std::pair(true, 0));
    EXPECT_TRUE(dialogs.shown.empty());
    // Everything there for the user alone, whatever the umask.
    const QFileDevice::Permissions userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser;
    // Each laid-out file is non-empty and readable and writable by its owner alone.
    for (const char *file : {"Data/UserData.db", "Data/loginstr.db", "source/DeskTopBG/A1.bmp", "Data/FormSize.ini"}) {
        EXPECT_TRUE(QFileInfo(folder + QLatin1String(file)).size() > 0) << file;
        EXPECT_EQ(QFile::permissions(folder + QLatin1String(file)), userOnly) << file;
    }
    // The folders also carry owner execute, so the owner can enter them.
    for (const char *subfolder : {"Data", "source/DeskTopBG"})
        EXPECT_EQ(QFile::permissions(folder + QLatin1String(subfolder)),
                  userOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser) << subfolder;

    // A planted note and an appended picture let the second start show whether it replaced either
    // one.
    test::NotesInspector(folder + QStringLiteral("Data/UserData.db"))
        .insertWeek(QStringLiteral("tb_A"), QStringLiteral("20106"), WeekMemos{"{\\rtf1 plan\\par}"});
    {
        QFile picture(folder + QStringLiteral("source/DeskTopBG/A1.bmp"));
        ASSERT_TRUE(picture.open(QIODevice::Append));
        picture.write("mine");
    }
    const QByteArray picture = test::readFileBytes(folder + QStringLiteral("source/DeskTopBG/A1.bmp"));
    // A database from before the program kept it to its user: taken back at the start.
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("Data/UserData.db"), userOnly | QFileDevice::ReadOther));
    EXPECT_EQ(startIn(folder, dialogs), std::pair(true, 0));
    EXPECT_EQ(QFile::permissions(folder + QStringLiteral("Data/UserData.db")), userOnly);
    EXPECT_EQ(test::readFileBytes(folder + QStringLiteral("source/DeskTopBG/A1.bmp")), picture);
    EXPECT_EQ(test::NotesInspector(folder + QStringLiteral("Data/UserData.db")).rows(QStringLiteral("tb_A")).size(), 1u);

    // A file where the folder should be: said, and the program ends.
    QFile occupied(home.path() + QStringLiteral("/occupied"));
    ASSERT_TRUE(occupied.open(QIODevice::WriteOnly));
    test::FakeDialogs refused;
    // The folder path runs through a file and cannot be made, so the start fails with exit code 1.
    EXPECT_EQ(startIn(home.path() + QStringLiteral("/occupied/tavi/"), refused), std::pair(false, 1));
    ASSERT_EQ(refused.shown.size(), 1u);
    EXPECT_TRUE(refused.shown[0].text.startsWith(QStringLiteral("无法建立数据文件夹 "))) << refused.shown[0].text.toStdString();
}

TEST(ProgramStart, TheFailureMessageNamesTheImportWhenOnlyTheOldDatabaseIsThere)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Lowercase data and an uppercase MDB extension.
    QFile legacy(dir.path() + QStringLiteral("/data/userdata.MDB")); // names as Windows left them
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.close();
    test::FakeClock clock(kSunday6June2010);
    test::FakeDialogs dialogs;
    test::FakeScreen screen(QSize(1280, 800));
    // The folder is passed with a trailing slash, as the expected message text shows.
    Program program(dir.path() + u'/', clock, screen, dialogs, [] {});
    EXPECT_FALSE(program.start());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QStringList lines = dialogs.shown[0].text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("配置文件加载失败，请重试！"));
    // The second line names the import command with the folder and ends with the old database's
    // path.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("tavi-cli import-mdb --folder ") + dir.path() + u'/'));
    EXPECT_TRUE(lines[1].endsWith(dir.path() + QStringLiteral("/data/userdata.MDB")));
}

TEST(ProgramStart, TheImportIsPointedToWhileTheNotesDatabaseHoldsNothing)
{
    test::ProgramFolderFixture folder;
    // An old database placed beside the empty notes database.
    QFile legacy(folder.folder() + QStringLiteral("Data/UserData.mdb"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.close();
    test::NotesInspector inspector(folder.databasePath());
    test::FakeClock clock(kSunday6June2010);
    test::FakeScreen screen(QSize(1280, 800));
    // Each call starts a fresh Program with fresh dialogs and returns each dialog shown as
    // kind:text.
    const auto notices = [&](const char *note) {
        test::FakeDialogs dialogs;
        Program program(folder.folder(), clock, screen, dialogs, [] {});
        EXPECT_TRUE(program.start()) << note;
        QStringList texts;
        for (const auto &shown : dialogs.shown)
            texts.append(shown.kind + u':' + shown.text);
        return texts;
    };
    const QStringList first = notices("empty database");
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("notice:找到旧版的笔记 "))) << first[0].toStdString();
    EXPECT_TRUE(first[0].contains(QStringLiteral(" import-mdb --folder "))) << first[0].toStdString();

    // Rows of empty boxes are no notes; a written one is.
    inspector.insertWeek(QStringLiteral("tb_B"), QStringLiteral("20105"), WeekMemos{"{\\rtf1 \\par }", "", " \r\n"});
    EXPECT_EQ(notices("empty rows").size(), 1);
    inspector.insertWeek(QStringLiteral("tb_C"), QStringLiteral("20104"), WeekMemos{"", "{\\rtf1 plan\\par}"});
    // A row with written text stops the notice.
    EXPECT_TRUE(notices("notes").isEmpty());
}
