/*
 * Checks that EditingCommands act only on the day box of a WeekPage that has the focus. The
 * commands covered are the two marks, the date stamp, the clipboard commands, delete, undo, colour
 * and clearing the week. Each test builds a Window: a shown, active widget holding the page, with
 * a FakeClock for the date, FakeDialogs for the colour dialog and a save callback that counts its
 * calls. The commands find their target through WeekPage::focusedBox, so each test sets focus or a
 * selection before it calls a command.
 */
#include "editing/EditingCommands.h"
#include "editing/WeekPage.h"

#include "widgets/RichEdit.h"
#include "formats/TextCodec.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/TextColour.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>

using namespace tavi;
using tavi::test::colourAt;
using tavi::test::FakeClock;
using tavi::test::FakeDialogs;

namespace {

// A shown, active window: the week page with its six day boxes, and outside
// the page a memo box and a line edit.
struct Window {
    // Declared first, so it is destroyed last. The page, the memo and the line edit are its
    // children and are deleted with it.
    QWidget widget;
    WeekPage *page = new WeekPage(&widget);
    // Valid here because page is declared, and so built, before this member.
    std::array<RichEdit *, 6> boxes = page->boxes();
    RichEdit *memo = new RichEdit(&widget);
    QLineEdit *lineEdit = new QLineEdit(&widget);
    FakeClock clock{QDateTime(QDate(2010, 6, 1), QTime(9, 30))};
    FakeDialogs dialogs;
    int saves = 0;
    // Built last because it holds page, clock and dialogs, and its save callback counts into
    // saves.
    EditingCommands commands{*page, clock, dialogs, [this] { ++saves; }};

    Window()
    {
        page->setMinimumSize(600, 400);
        // An empty week makes the day boxes take typing. setWeek(std::nullopt) would leave
        // focusedBox with nothing to report.
        page->setWeek(WeekNote{});
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(page);
        layout->addWidget(memo);
        layout->addWidget(lineEdit);
        widget.show();
        // The window must be active, or setFocus would not make a box the application's focus
        // widget that the commands look up.
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    // Gives box the focus with text in it and [from, to) selected.
    static void select(RichEdit *box, const QString &text, int from, int to)
    {
        box->setFocus();
        // Example: with text "abcd", from 1 and to 3, "bc" is selected and the caret sits after c.
        box->setContentText(text);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }

    // The plain text of the six day boxes in page order, so that all of them can be compared at
    // once.
    QStringList texts() const
    {
        QStringList result;
        for (const RichEdit *box : boxes)
            result.append(box->toPlainText());
        return result;
    }
};

} // namespace

// The commands act on the focused day box; a box of a week that could not be read takes none.
TEST(EditingCommands, TheFocusedBoxIsADayBoxThatTakesTyping)
{
    Window window;
    window.boxes[3]->setFocus();
    EXPECT_EQ(window.page->focusedBox(), window.boxes[3]);
    window.memo->setFocus();
    EXPECT_EQ(window.page->focusedBox(), nullptr);
    // Without a week the box can still take focus, but focusedBox no longer reports it.
    window.page->setWeek(std::nullopt);
    window.boxes[3]->setFocus();
    EXPECT_EQ(window.page->focusedBox(), nullptr);
}

TEST(EditingCommands, RightClickedBoxTakesTheMarkNotTheOneTheCaretWasIn)
{
    Window window;
    QMenu menu;
    QAction *tick = menu.addAction(QStringLiteral("打V"));
    QObject::connect(tick, &QAction::triggered, [&] { window.commands.tick(); });
    for (RichEdit *box : window.boxes)
        box->setContextMenu(&menu);

    window.boxes[0]->setFocus();
    QTest::keyClicks(window.boxes[0], QStringLiteral("mon"));

    // The right click goes to box 1's viewport while box 0 still holds the caret and the typed
    // text. The tick must land in box 1.
    QWidget *viewport = window.boxes[1]->viewport();
    const QPoint pos(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &click);
    tick->trigger();
    menu.hide();

    EXPECT_EQ(window.boxes[0]->toPlainText(), QStringLiteral("mon"));
    // U+221A is the tick mark that the command inserts.
    EXPECT_EQ(window.boxes[1]->toPlainText(), QStringLiteral("\u221A"));
}

TEST(EditingCommands, MarksAndDateStampReplaceTheSelectionAndSurviveUndo)
{
    const QString stamp = QStringLiteral(" 2010.06.01 (二)");
    const QString tick(QChar(0x221A));
    const QString cross(QChar(0x00D7)); // the multiplication sign, not the letter
    const struct {
        const char *command;
        // A pointer to the command's member function, so that all three cases share one loop body.
        void (EditingCommands::*run)();
        QString inserted;
    } cases[] = {
        {"tick", &EditingCommands::tick, tick},
        {"cross", &EditingCommands::cross, cross},
        {"date", &EditingCommands::stampDate, stamp},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        Window window;
        RichEdit *box = window.boxes[2];
        // Selects "bc" in "abcd". The command replaces it, leaving "a", the inserted text, then
        // "d".
        Window::select(box, QStringLiteral("abcd"), 1, 3);
        (window.commands.*c.run)();
        EXPECT_EQ(box->toPlainText(), u'a' + c.inserted + u'd');
        // An undo right after the command leaves the inserted text in place.
        window.commands.undo();
        EXPECT_EQ(box->toPlainText(), u'a' + c.inserted + u'd');

        // Without a selection: at the caret.
        Window::select(box, QStringLiteral("ab"), 1, 1);
        (window.commands.*c.run)();
        EXPECT_EQ(box->toPlainText(), u'a' + c.inserted + u'b');
        QStringList expected(6, QString());
        expected[2] = box->toPlainText();
        // Only box 2 changed, and the other five are still empty.
        EXPECT_EQ(window.texts(), expected); // no other box touched
    }
}

TEST(EditingCommands, DateStampNamesTheWeekday)
{
    const struct {
        QDate date;
        QString text;
    } cases[] = {
        {QDate(2010, 6, 1), QStringLiteral(" 2010.06.01 (二)")},
        {QDate(2023, 3, 5), QStringLiteral(" 2023.03.05 (日)")},
        {QDate(2024, 1, 1), QStringLiteral(" 2024.01.01 (一)")},
        {QDate(2022, 11, 16), QStringLiteral(" 2022.11.16 (三)")},
        {QDate(2019, 10, 31), QStringLiteral(" 2019.10.31 (四)")},
        {QDate(2020, 2, 14), QStringLiteral(" 2020.02.14 (五)")},
        {QDate(2021, 12, 25), QStringLiteral(" 2021.12.25 (六)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dateStampText(c.date), c.text);
    }
    // Fifteen characters: a blank, ten for the date, a blank, two brackets and one weekday
    // character. That weekday character takes two bytes in GBK, which gives 16 bytes.
    EXPECT_EQ(dateStampText(QDate(2010, 6, 1)).size(), 15);
    EXPECT_EQ(encodeGbk(dateStampText(QDate(2010, 6, 1))).size(), 16);
}

TEST(EditingCommands, DateStampUsesTheClock)
{
    Window window;
    // One minute before midnight still stamps that day's date.
    window.clock.at_ = QDateTime(QDate(2023, 3, 5), QTime(23, 59));
    window.boxes[5]->setFocus();
    window.commands.stampDate();
    EXPECT_EQ(window.boxes[5]->toPlainText(), QStringLiteral(" 2023.03.05 (日)"));
}

TEST(EditingCommands, ClipboardDeleteAndUndoActOnTheFocusedBox)
{
    Window window;
    QClipboard *clipboard = QApplication::clipboard();

    // Selects "world", positions 6 to 11, in box 1.
    Window::select(window.boxes[1], QStringLiteral("hello world"), 6, 11);
    window.commands.copy();
    EXPECT_EQ(clipboard->text(), QStringLiteral("world"));
    // The selection used for copy is still there, so cut removes "world" and leaves "hello ".
    window.commands.cut();
    EXPECT_EQ(window.boxes[1]->toPlainText(), QStringLiteral("hello "));

    Window::select(window.boxes[4], QStringLiteral("one two"), 0, 3);
    // The clipboard holds "world", which replaces "one", positions 0 to 3.
    window.commands.paste();
    EXPECT_EQ(window.boxes[4]->toPlainText(), QStringLiteral("world two"));

    Window::select(window.boxes[4], QStringLiteral("one two"), 3, 7);
    // Removes " two", positions 3 to 7. The undo below puts it back and leaves box 1 alone.
    window.commands.deleteSelection();
    EXPECT_EQ(window.boxes[4]->toPlainText(), QStringLiteral("one"));
    window.commands.undo();
    EXPECT_EQ(window.boxes[4]->toPlainText(), QStringLiteral("one two"));
    EXPECT_EQ(window.boxes[1]->toPlainText(), QStringLiteral("hello "));
}

TEST(EditingCommands, NothingHappensWithoutAFocusedDayBox)
{
    // Three ways of having no focused day box: focus in the memo, focus in the line edit, or no
    // focus at all.
    for (const char *where : {"memo", "line edit", "nowhere"}) {
        SCOPED_TRACE(where);
        Window window;
        for (RichEdit *box : window.boxes)
            Window::select(box, QStringLiteral("keep"), 0, 4);
        Window::select(window.memo, QStringLiteral("memo"), 0, 4);
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        // A colour answer is queued, so a colour dialog opened by mistake would show up and apply
        // red.
        window.dialogs.colourAnswers = {QColor(Qt::red)};
        if (QStringLiteral("line edit") == QLatin1String(where))
            window.lineEdit->setFocus();
        else if (QStringLiteral("nowhere") == QLatin1String(where))
            window.memo->clearFocus();
        ASSERT_EQ(window.page->focusedBox(), nullptr);

        EditingCommands &commands = window.commands;
        commands.copy();
        commands.cut();
        commands.paste();
        commands.deleteSelection();
        commands.tick();
        commands.cross();
        commands.stampDate();
        commands.undo();
        commands.chooseColour(&window.widget);

        // Nothing changed. No text or clipboard was touched, no colour dialog was opened, the last
        // colour is still its starting black, and nothing was saved.
        EXPECT_EQ(window.texts(), QStringList(6, QStringLiteral("keep")));
        EXPECT_EQ(window.memo->toPlainText(), QStringLiteral("memo"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
        EXPECT_TRUE(window.dialogs.colourDialogsOpenedOn.empty());
        EXPECT_EQ(window.commands.lastColour(), QColor(Qt::black));
        EXPECT_EQ(window.saves, 0);
    }
}

TEST(EditingCommands, ColourDialogStartsOnTheLastConfirmedColour)
{
    Window window;
    RichEdit *box = window.boxes[0];
    // The answers are handed out in order: red confirmed, then cancelled, then blue confirmed.
    window.dialogs.colourAnswers = {QColor(Qt::red), std::nullopt, QColor(Qt::blue)};

    Window::select(box, QStringLiteral("abcd"), 1, 2);
    window.commands.chooseColour(&window.widget);
    Window::select(box, QStringLiteral("abcd"), 2, 3);
    window.commands.chooseColour(&window.widget); // cancelled
    // The cancelled second call leaves character 2 without red.
    EXPECT_NE(colourAt(*box, 2), QColor(Qt::red));
    window.commands.chooseColour(&window.widget);
    window.commands.chooseColour(&window.widget); // cancelled

    // Each dialog opens on the last confirmed colour. That is black before any choice, red after
    // the first, still red after the cancel, and blue after the third.
    const std::vector<QColor> opened{Qt::black, Qt::red, Qt::red, Qt::blue};
    EXPECT_EQ(window.dialogs.colourDialogsOpenedOn, opened);
    EXPECT_EQ(window.commands.lastColour(), QColor(Qt::blue));
}

TEST(EditingCommands, ColourAppliesToTheSelectionOrTheNextTypedCharacter)
{
    Window window;
    RichEdit *box = window.boxes[3];
    window.dialogs.colourAnswers = {QColor(Qt::red), QColor(Qt::green)};

    // Only "b", positions 1 to 2, is selected, so only index 1 turns red.
    Window::select(box, QStringLiteral("abc"), 1, 2);
    window.commands.chooseColour(&window.widget);
    EXPECT_NE(colourAt(*box, 0), QColor(Qt::red));
    EXPECT_EQ(colourAt(*box, 1), QColor(Qt::red));
    EXPECT_NE(colourAt(*box, 2), QColor(Qt::red));

    box->moveCursor(QTextCursor::End);
    // There is no selection, so the text stays "abc" and green waits for the next typed character.
    window.commands.chooseColour(&window.widget);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("abc"));
    QTest::keyClicks(box, QStringLiteral("d"));
    EXPECT_EQ(colourAt(*box, 3), QColor(Qt::green));
    // The "d" typed at the end is green, and the "c" before it is not.
    EXPECT_NE(colourAt(*box, 2), QColor(Qt::green));
}

TEST(EditingCommands, ClearAllEmptiesEveryBoxAndSavesOnce)
{
    Window window;
    for (int i = 0; i < 6; ++i)
        window.boxes[i]->setContentText(QStringLiteral("note %1\nmore").arg(i));
    window.memo->setContentText(QStringLiteral("memo"));
    // Focus is in the line edit, outside the page, yet clearWeek still empties all six day boxes.
    window.lineEdit->setFocus();

    window.commands.clearWeek();

    EXPECT_EQ(window.texts(), QStringList(6, QString()));
    EXPECT_EQ(window.memo->toPlainText(), QStringLiteral("memo"));
    // One save for the whole week, not one per box.
    EXPECT_EQ(window.saves, 1);
}
