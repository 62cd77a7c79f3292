// The program's windows from the keyboard: they open with the focus where it
// always was, and Tab reaches their close button last.
#include "dialogs/HistoryDialog.h"
#include "tests/support/NotesFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavi;

TEST(DialogKeyboardTest, HistoryOpensOnItsListAndTabEndsOnTheNamedCloseButton)
{
    test::FakeDialogs dialogs;
    WeekVersion version{1, *WeekKey::of(2010, 6, 1), 1275350400, 1275350400, {}};
    HistoryDialog history({version}, dialogs);
    history.show();

    QApplication::setActiveWindow(&history);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&history));
    EXPECT_EQ(QApplication::focusWidget(), history.versionList());

    QWidget *focus = nullptr;
    for (int step = 0; step < 4 && (!focus || focus->accessibleName() != QStringLiteral("关闭")); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->accessibleName(), QStringLiteral("关闭"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->role(), QAccessible::Button);
    QTest::keyClick(focus, Qt::Key_Space); // pressing it closes the window
    EXPECT_FALSE(history.isVisible());
}
