// The main window without the mouse: its keys, and where Tab goes.
#include "app/KeyboardCommands.h"
#include "app/ProgramPages.h"
#include "app/SidePanel.h"
#include "dialogs/ApplyQuestionDialog.h"
#include "tests/app/ShownProgram.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

using KeyboardTest = test::ShownProgram;

// The commands both loops of the first test walk; a command left out here is checked neither
// against the day box's own keys nor on the help page.
constexpr KeyCommand kAllCommands[] = {
    KeyCommand::SlotA,  KeyCommand::SlotB,   KeyCommand::SlotC,   KeyCommand::SlotD,      KeyCommand::SlotE,
    KeyCommand::PreviousMonth, KeyCommand::NextMonth, KeyCommand::Today, KeyCommand::Apply, KeyCommand::Export,
    KeyCommand::History, KeyCommand::Search, KeyCommand::Help, KeyCommand::Options, KeyCommand::InsertDate,
    KeyCommand::TextColour, KeyCommand::ClearWeek, KeyCommand::DayBoxMenu,
};

// Whether the box would keep the key for its own editing (then the window's shortcut never runs).
bool boxWants(RichEdit *box, const QKeySequence &keys)
{
    // Only the first chord of the sequence is tested, so a command bound to several chords is
    // judged by its first alone.
    const QKeyCombination key = keys[0];
    QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
    // Ignoring the event first means isAccepted reports only the box's own accept. In Qt, an
    // accepted ShortcutOverride sends the key to the widget as a key press, so the window's
    // shortcut never fires.
    override.ignore();
    QCoreApplication::sendEvent(box, &override);
    return override.isAccepted();
}

void press(QWidget *target, KeyCommand command)
{
    // Types only the first chord, the same one boxWants checks, so both tests exercise the same
    // key.
    const QKeyCombination key = commandKeys(command)[0];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

} // namespace

TEST_F(KeyboardTest, NoKeyOfTheWindowIsAnEditingKeyOfTheDayBox)
{
    box(3)->setFocus();
    // A known editing key must come back true; otherwise a check that never says yes would pass
    // every command below.
    EXPECT_TRUE(boxWants(box(3), QKeySequence(Qt::CTRL | Qt::Key_Home))); // the check sees the box's own keys
    for (const KeyCommand command : kAllCommands) {
        // Stops the test on an empty binding, since boxWants would then test no real key and pass
        // without meaning.
        ASSERT_FALSE(commandKeys(command).isEmpty()) << int(command);
        EXPECT_FALSE(boxWants(box(3), commandKeys(command))) << commandKeys(command).toString().toStdString();
    }
    // The help page names every key (the slots' as one row, "Alt+1 … Alt+5").
    QTextDocument page;
    page.setHtml(helpPageHtml(folder.folder()));
    for (const KeyCommand command : kAllCommands) {
        // Only SlotA and SlotE are searched because their keys are the two ends of the slots'
        // shared row on the help page.
        if (command != KeyCommand::SlotB && command != KeyCommand::SlotC && command != KeyCommand::SlotD) {
            EXPECT_TRUE(page.toPlainText().contains(commandKeys(command).toString())) << commandKeys(command).toString().toStdString();
        }
    }
}

TEST_F(KeyboardTest, KeysTypedInADayBoxRunTheirCommands)
{
    // Returns a pair so each check compares year and month in one step, as in std::pair(2011, 1).
    const auto month = [this] { return std::pair(window->shownWeek()->year(), window->shownWeek()->month()); };
    // Cases run in order and share the window's state. The first PreviousMonth has no before: it
    // starts from January 2011, left by NextMonth, and lands on December 2010. The modal counts 1,
    // 2 and 3 add up across Search, History and Apply, so reordering these rows breaks them.
    const struct {
        KeyCommand command;
        std::function<void()> before;
        std::function<bool()> done;
    } cases[] = {
        {KeyCommand::SlotC, {}, [&] { return window->currentSlot() == 3; }},
        {KeyCommand::SlotA, {}, [&] { return window->currentSlot() == 1; }},
        {KeyCommand::NextMonth, [&] { window->showMonth(2010, 12); }, [&] { return month() == std::pair(2011, 1); }},
        {KeyCommand::PreviousMonth, {}, [&] { return month() == std::pair(2010, 12); }},
        {KeyCommand::PreviousMonth, [&] { window->showMonth(2011, 1); }, [&] { return month() == std::pair(2010, 12); }},
        {KeyCommand::Today, {}, [&] { return month() == std::pair(2010, 6); }}, // the injected clock's June 2010
        {KeyCommand::Export, {}, [&] { return !dialogs.shown.empty() && dialogs.shown.back().kind == "save"; }},
        {KeyCommand::Help, {}, [&] { return !dialogs.shown.empty() && dialogs.shown.back().kind == "page"; }},
        {KeyCommand::Search, {}, [&] { return dialogs.modalWindows.size() == 1; }},
        {KeyCommand::History, {}, [&] { return dialogs.modalWindows.size() == 2; }},
        {KeyCommand::Apply, {}, [&] { return dialogs.modalWindows.size() == 3 && dialogs.modalWindows.back() == static_cast<QDialog *>(&window->applyQuestion()); }},
        {KeyCommand::InsertDate, {}, [&] { return box(3)->toPlainText().contains(QStringLiteral("2010.06.01")); }},
        {KeyCommand::TextColour, {}, [&] { return dialogs.colourDialogsOpenedOn.size() == 1; }},
        {KeyCommand::ClearWeek, {}, [&] { return box(3)->toPlainText().isEmpty(); }},
        {KeyCommand::Options, {}, [&] { return window->optionsMenu()->isVisible(); }},
        {KeyCommand::DayBoxMenu, {}, [&] { return window->dayBoxMenu()->isVisible(); }},
    };
    for (const auto &c : cases) {
        if (c.before)
            c.before();
        // Focus is put back on the box each time, since a shown dialog, menu or earlier command
        // may have moved it.
        box(3)->setFocus();
        press(box(3), c.command);
        EXPECT_TRUE(c.done()) << commandKeys(c.command).toString().toStdString();
        // Closes the popups that Options and DayBoxMenu open, so the next case's key reaches the
        // box and not an open menu.
        window->optionsMenu()->close();
        window->dayBoxMenu()->close();
    }
    // The menus show the keys of their items.
    EXPECT_EQ(item(window->optionsMenu(), "N_")->shortcut(), commandKeys(KeyCommand::Export));
    // The menu items carry the same sequences that commandKeys gives, so the menus and the keys
    // cannot disagree.
    EXPECT_EQ(item(window->monthMenu(), "N_Today")->shortcut(), commandKeys(KeyCommand::Today));
}

TEST_F(KeyboardTest, TabGoesThroughTheDaysInOrderThenTheControlsAndCtrlTabTypesATab)
{
    // The full Tab cycle from box(1): the other day boxes, the five week buttons, then the
    // window's controls, and back to box(1).
    std::vector<QWidget *> expected;
    for (int day = 2; day <= 6; ++day)
        expected.push_back(box(day));
    for (int slot = 1; slot <= 5; ++slot)
        expected.push_back(window->weekButton(slot));
    expected.insert(expected.end(), {window->monthLabel(), window->optionsButton(), window->applyButton(),
                                     window->sidePanel()->view(), window->addBackgroundButton(),
                                     window->captionPicture("img_mini_normal"), window->captionPicture("img_max_normal"),
                                     window->captionPicture("img_close_normal"), box(1)});
    box(1)->setFocus();
    for (QWidget *next : expected) {
        // Each Tab goes to whichever widget has focus at that moment, so the walk follows the real
        // focus chain step by step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    QTest::keyClick(box(1), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), box(1));
    // The box holds exactly one tab character and keeps the focus, so Ctrl+Tab typed a tab and
    // moved nothing.
    EXPECT_EQ(box(1)->toPlainText(), QStringLiteral("\t"));
}
