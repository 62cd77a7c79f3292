/*
 * These tests check RichEdit's behaviour: change signals, CRLF plain text, undo rules for
 * replacing and deleting a selection, selection colour, focus-lost reporting, the context menu,
 * clipboard commands and RTF round trips. Window gives the focus-dependent tests a real, active
 * top-level window. The last test compares a note loaded before the first paint with one loaded
 * into a box already on screen, in size, scroll range, pixels and cursor movement.
 */
#include "formats/RichTextConversion.h"
#include "formats/RtfReader.h"
#include "widgets/RichEdit.h"
#include "tests/support/TextColour.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

using namespace tavi;
using tavi::test::colourAt;

namespace {

// A shown, active window with two boxes and a line edit, so focus moves for real.
struct Window {
    // Declared first, so it exists before the three children are built with it as parent, which
    // then owns and deletes them.
    QWidget widget;
    RichEdit *first = new RichEdit(&widget);
    RichEdit *second = new RichEdit(&widget);
    QLineEdit *other = new QLineEdit(&widget);

    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        widget.show();
        // Focus events reach the boxes only once the window is active, so the wait comes before
        // any test moves the focus.
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
};

} // namespace

TEST(RichEdit, LoadingAndSettingTextRaiseOneChangeEventBeforeReturning)
{
    RichEdit box;
    QSignalSpy changes(&box, &RichEdit::changed);
    box.setRichText(readRtf("{\\rtf1 hello\\par}"));
    // A single load raises exactly one change, not one per run or paragraph.
    EXPECT_EQ(changes.count(), 1);
    changes.clear();
    box.setContentText(QString());
    EXPECT_EQ(changes.count(), 1);
}

TEST(RichEdit, EveryTypedCharacterAndColourChangeIsReported)
{
    Window window;
    window.first->setFocus();
    QSignalSpy changes(window.first, &RichEdit::changed);
    QTest::keyClicks(window.first, QStringLiteral("abc"));
    // One change per key.
    EXPECT_EQ(changes.count(), 3);
    window.first->selectAll();
    changes.clear();
    window.first->setSelectionColor(Qt::red);
    EXPECT_GE(changes.count(), 1);
}

TEST(RichEdit, PlainTextUsesCrLfForParagraphAndLineBreaks)
{
    RichEdit box;
    box.setContentText(QStringLiteral("a\nb\r\nc") + QChar(0x2028) + QStringLiteral("d"));
    // A lone \n, a \r\n pair and U+2028 each become exactly one CRLF, so the \r\n is not doubled.
    EXPECT_EQ(box.plainTextCrLf(), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(RichEdit, ReplacedSelectionCannotBeUndone)
{
    Window window;
    RichEdit *box = window.first;
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(1);
    box->setTextCursor(cursor);
    box->replaceSelection(QStringLiteral("√"));
    // Undo right after the replace leaves the √ in place.
    box->undo();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("a√b"));

    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->replaceSelection(QStringLiteral("×"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("×√b"));
    // Editing and undo still work afterwards.
    QTest::keyClicks(box, QStringLiteral("z"));
    box->undo();
    // Undo takes back only the typed z, not the earlier replace.
    EXPECT_EQ(box->toPlainText(), QStringLiteral("×√b"));
}

TEST(RichEdit, SelectionColourAppliesToTheSelectionOrTheInsertionPoint)
{
    Window window;
    RichEdit *box = window.first;
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setSelectionColor(QColor(Qt::red));
    // Only the selected character, index 1, is red.
    EXPECT_NE(colourAt(*box, 0), QColor(Qt::red));
    EXPECT_EQ(colourAt(*box, 1), QColor(Qt::red));
    EXPECT_NE(colourAt(*box, 2), QColor(Qt::red));

    box->moveCursor(QTextCursor::End);
    // With no selection, the colour goes to the insertion point and applies to the next typed
    // character only.
    box->setSelectionColor(QColor(Qt::blue));
    QTest::keyClicks(box, QStringLiteral("d"));
    EXPECT_EQ(colourAt(*box, 3), QColor(Qt::blue));
    EXPECT_NE(colourAt(*box, 2), QColor(Qt::blue));
}

TEST(RichEdit, FocusLostOnlyWhenAnotherControlTakesTheFocus)
{
    Window window;
    window.first->setFocus();
    QSignalSpy lost(window.first, &RichEdit::focusLost);
    window.second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost.count(), 1);
    window.first->setFocus();
    window.other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lost.count(), 2);

    // A popup menu takes the focus for a moment without it leaving the box.
    QSignalSpy secondLost(window.second, &RichEdit::focusLost);
    window.second->setFocus();
    // Sent directly, so that only the popup reason separates it from the earlier focus losses.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(window.second, &popup);
    EXPECT_EQ(secondLost.count(), 0);
}

TEST(RichEdit, ContextMenuTakesTheFocusFirst)
{
    Window window;
    QMenu menu;
    menu.addAction(QStringLiteral("复制"));
    window.second->setContextMenu(&menu);
    window.first->setFocus();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), window.second->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.second->viewport(), &event); // where a right click lands
    EXPECT_TRUE(menu.isVisible());
    menu.close();
    // The focus moved from first to second when the menu opened, and it stays there after the menu
    // closes.
    EXPECT_TRUE(window.second->hasFocus());
}

TEST(RichEdit, ClipboardCommands)
{
    Window window;
    RichEdit *box = window.first;
    box->setFocus();
    box->setContentText(QStringLiteral("周一计划"));
    box->selectAll();
    box->cut();
    EXPECT_EQ(box->toPlainText(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("周一计划"));
    box->paste();
    box->paste();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("周一计划周一计划"));
    box->selectAll();
    // Unlike replaceSelection, deleteSelection can be undone, as the next check shows.
    box->deleteSelection();
    EXPECT_EQ(box->toPlainText(), QString());
    box->undo();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("周一计划周一计划"));
}

TEST(RichEdit, FormatsSurviveWritingAndReadingRtf)
{
    RtfDocument doc;
    RtfCharFormat plain;
    RtfCharFormat red;
    red.color = QColor(255, 0, 0);
    red.bold = true;
    RtfCharFormat blue;
    blue.color = QColor(0, 0, 255);
    blue.italic = true;
    blue.underline = true;
    blue.halfPoints = 24;
    blue.fontName = QStringLiteral("黑体");
    doc.append(QStringLiteral("周一 "), plain);
    doc.append(QStringLiteral("开会\n"), red);
    // The emoji lies outside the 16-bit range and is stored as a surrogate pair, so the text check
    // covers that case too.
    doc.append(QStringLiteral("报告\U0001F4A9"), blue);

    RichEdit first;
    // Runs without their own font take the box's font, so run 0 comes back as that face at 9
    // points, that is 18 half-points.
    first.setFont(QFont(QStringLiteral("宋体"), 9));
    first.setRichText(doc);
    RichEdit second;
    second.setFont(first.font());
    second.setRichText(readRtf(first.rtf()));
    const RtfDocument back = second.richText();
    ASSERT_EQ(back.plainText(), doc.plainText());
    ASSERT_EQ(back.runs.size(), 3u);
    EXPECT_EQ(back.runs[1].format.color, red.color);
    EXPECT_TRUE(back.runs[1].format.bold);
    // Fields in order: colour, bold false, italic, underline, 24 half-points, font name.
    EXPECT_EQ(back.runs[2].format, (RtfCharFormat{blue.color, false, true, true, 24, QStringLiteral("黑体")}));
    EXPECT_EQ(back.runs[0].format.fontName, QStringLiteral("宋体"));
    EXPECT_EQ(back.runs[0].format.halfPoints, 18);
    // The read-back box writes RTF identical to the first box's.
    EXPECT_EQ(second.rtf(), first.rtf());
}

TEST(RichEdit, RtfFollowsEveryChangeOfTextFormatAndFont)
{
    Window window;
    RichEdit *box = window.first;
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    const QByteArray typed = box->rtf();
    // With nothing changed, two calls give the same bytes.
    EXPECT_EQ(box->rtf(), typed);

    box->selectAll();
    box->setSelectionColor(Qt::red);
    const QByteArray coloured = box->rtf();
    EXPECT_NE(coloured, typed);
    // Red appears in the colour table as 255, 0, 0.
    EXPECT_TRUE(coloured.contains("\\red255\\green0\\blue0"));

    box->setFont(QFont(QStringLiteral("Arial"), 20));
    EXPECT_NE(box->rtf(), coloured);
    box->undo(); // the colour goes again
    EXPECT_FALSE(box->rtf().contains("\\colortbl"));

    box->setContentText(QStringLiteral("new"));
    RichEdit check;
    check.setRichText(readRtf(box->rtf()));
    EXPECT_EQ(check.toPlainText(), QStringLiteral("new"));
}

// A box lays out only its first screen until it is first painted; what shows
// and what the keys do must be the same as for a note loaded into a box
// already on the screen. Small print fills the first screen with more text
// than the box's own face would.
TEST(RichEdit, ANoteLoadedBeforeTheFirstPaintShowsAndMovesAsAnyOther)
{
    // \fs8 is 4-point text in RTF half-points, so far more lines fill the first screen.
    QString chinese, smallPrint = QStringLiteral("{\\rtf1\\ansi\\fs8 "), latin;
    for (int i = 1; i <= 60; ++i) {
        chinese += QStringLiteral("第%1段：上午九点开会，讨论本周的工作安排。\n").arg(i);
        smallPrint += QStringLiteral("line %1\\par ").arg(i);
        latin += QStringLiteral("Line %1: the weekly meeting at nine, then the report.\n").arg(i);
    }
    const RtfDocument notes[] = {plainTextDocument(chinese), readRtf((smallPrint + u'}').toLatin1()),
                                 plainTextDocument(latin)};
    const auto box = [](bool readOnly) {
        auto made = std::make_unique<RichEdit>();
        // No caret, so two boxes grabbed at different moments can be compared pixel for pixel.
        made->setReadOnly(readOnly); // no caret: the pictures compare
        made->resize(220, 160);
        return made;
    };
    // The reference is shown and exposed before it is loaded, which is the ordinary path.
    const auto settled = [&](bool readOnly, const RtfDocument &note) {
        auto made = box(readOnly);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        made->setRichText(note);
        return made;
    };

    for (const RtfDocument &note : notes) {
        auto early = box(true);
        early->setRichText(note);
        EXPECT_EQ(early->plainTextCrLf(), settled(true, note)->plainTextCrLf()); // whole before any paint
        early->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(early.get()));
        // Lets the pending layout and paint of the early box run before it is compared.
        QCoreApplication::processEvents();
        const auto reference = settled(true, note);
        SCOPED_TRACE(early->plainTextCrLf().left(20).toStdString());
        EXPECT_EQ(early->document()->size(), reference->document()->size());
        EXPECT_EQ(early->verticalScrollBar()->maximum(), reference->verticalScrollBar()->maximum());
        // The same picture means the first paint laid out the whole note as the reference did.
        EXPECT_EQ(early->grab().toImage(), reference->grab().toImage());
    }

    // Keys that come before the first paint move through the whole note.
    auto typing = box(false);
    typing->setRichText(notes[0]);
    typing->show();
    const auto typingReference = settled(false, notes[0]);
    // Both boxes get 40 Down presses; the typing box has not been waited on since show, so its
    // keys come before its first paint.
    for (RichEdit *target : {typing.get(), typingReference.get()}) {
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(target, Qt::Key_Down);
    }
    EXPECT_EQ(typing->textCursor().position(), typingReference->textCursor().position());
    // Beyond block 10 shows that the keys carried the cursor well into the note, not just within
    // its first lines.
    EXPECT_GT(typing->textCursor().blockNumber(), 10);
}
