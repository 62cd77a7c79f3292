/*
 * Each row of the key table becomes a QShortcut on the main window, and pressing it sends the
 * row's KeyCommand through `run`, which calls the matching MainWindow method. The window's
 * `runReported` wraps each call, so anything thrown goes to its error report. The same table also
 * feeds `commandKeys` for the menus and `keysHelpHtml` for the help page.
 * `installKeyboardCommands` also chains the Tab order across the day boxes, controls and caption
 * pictures. `monthAfter` steps months across year ends for the month keys.
 */
#include "app/KeyboardCommands.h"

#include "app/MainWindow.h"
#include "app/SidePanel.h"
#include "widgets/RichEdit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

namespace tavi {
namespace {

// One row of the key table. A row with no help text is described by the first row above it that
// has one, as Alt+2 to Alt+5 are by Alt+1's line.
struct Key {
    KeyCommand command;
    QKeySequence keys;
    const char *help; // nullptr: told in the row of the command before it
};

// Ctrl+Home would have been "today", but it is the day box's "to the start of
// the text"; Alt+Home is no key of the box.
const Key kKeys[] = {
    {KeyCommand::SlotA, QKeySequence(Qt::ALT | Qt::Key_1), QT_TRANSLATE_NOOP("tavi", "Alt+1 … Alt+5：换到 A–E 周页")},
    {KeyCommand::SlotB, QKeySequence(Qt::ALT | Qt::Key_2), nullptr},
    {KeyCommand::SlotC, QKeySequence(Qt::ALT | Qt::Key_3), nullptr},
    {KeyCommand::SlotD, QKeySequence(Qt::ALT | Qt::Key_4), nullptr},
    {KeyCommand::SlotE, QKeySequence(Qt::ALT | Qt::Key_5), nullptr},
    {KeyCommand::PreviousMonth, QKeySequence(Qt::CTRL | Qt::Key_PageUp), QT_TRANSLATE_NOOP("tavi", "Ctrl+PgUp / Ctrl+PgDown：上一个月 / 下一个月（跨过年份）")},
    {KeyCommand::NextMonth, QKeySequence(Qt::CTRL | Qt::Key_PageDown), nullptr},
    {KeyCommand::Today, QKeySequence(Qt::ALT | Qt::Key_Home), QT_TRANSLATE_NOOP("tavi", "Alt+Home：今天所在的月份")},
    {KeyCommand::Apply, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), QT_TRANSLATE_NOOP("tavi", "Ctrl+Shift+A：应用到桌面")},
    {KeyCommand::Export, QKeySequence(Qt::CTRL | Qt::Key_E), QT_TRANSLATE_NOOP("tavi", "Ctrl+E：内容导出")},
    {KeyCommand::History, QKeySequence(Qt::CTRL | Qt::Key_H), QT_TRANSLATE_NOOP("tavi", "Ctrl+H：历史版本…")},
    {KeyCommand::Search, QKeySequence(Qt::CTRL | Qt::Key_F), QT_TRANSLATE_NOOP("tavi", "Ctrl+F：查找…")},
    {KeyCommand::Help, QKeySequence(Qt::Key_F1), QT_TRANSLATE_NOOP("tavi", "F1：帮助说明")},
    {KeyCommand::Options, QKeySequence(Qt::Key_F10), QT_TRANSLATE_NOOP("tavi", "F10：打开选项菜单")},
    {KeyCommand::InsertDate, QKeySequence(Qt::CTRL | Qt::Key_Semicolon), QT_TRANSLATE_NOOP("tavi", "Ctrl+;：插入日期")},
    {KeyCommand::TextColour, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QT_TRANSLATE_NOOP("tavi", "Ctrl+Shift+C：字体颜色")},
    {KeyCommand::ClearWeek, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), QT_TRANSLATE_NOOP("tavi", "Ctrl+Shift+Delete：内容清空")},
    {KeyCommand::DayBoxMenu, QKeySequence(Qt::SHIFT | Qt::Key_F10), QT_TRANSLATE_NOOP("tavi", "Shift+F10 或菜单键：日框的右键菜单（打V、打X、撤销……）")},
};

// The day box's menu at its caret, as the menu key opens it.
void openDayBoxMenu(MainWindow &window)
{
    // When no day box holds the focus, there is nowhere to open the menu, so the key does nothing.
    RichEdit *box = window.weekPage()->focusedBox();
    if (!box)
        return;
    // The caret's rectangle is in viewport coordinates, so the global point is mapped through the
    // viewport and not through the box itself.
    const QPoint at = box->cursorRect().bottomLeft();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box->viewport()->mapToGlobal(at));
    // The event is delivered synchronously, so the box opens its own context menu just as it would
    // for the menu key.
    QCoreApplication::sendEvent(box, &event);
}

void run(MainWindow &window, KeyCommand command)
{
    switch (command) {
    case KeyCommand::SlotA:
    case KeyCommand::SlotB:
    case KeyCommand::SlotC:
    case KeyCommand::SlotD:
    case KeyCommand::SlotE:
        // The slot numbers come from the enum order, where SlotA to SlotE are consecutive. For
        // example, SlotC gives 2 - 0 + 1 = 3.
        window.switchSlot(int(command) - int(KeyCommand::SlotA) + 1);
        return;
    case KeyCommand::PreviousMonth:
    case KeyCommand::NextMonth: {
        // Before any week is shown there is no month to step from.
        if (!window.shownWeek())
            return;
        const auto [year, month] = monthAfter(window.shownWeek()->year(), window.shownWeek()->month(),
                                              command == KeyCommand::NextMonth ? 1 : -1);
        // `showMonth` may still leave the week unchanged, for example when the user keeps unsaved
        // edits.
        window.showMonth(year, month);
        return;
    }
    case KeyCommand::Today: window.showToday(); return;
    case KeyCommand::Apply: window.applyToDesktop(); return;
    case KeyCommand::Export: window.exportWeek(); return;
    case KeyCommand::History: window.openHistory(); return;
    case KeyCommand::Search: window.openSearch(); return;
    case KeyCommand::Help: window.showHelp(); return;
    case KeyCommand::Options: window.openOptionsMenu(); return;
    case KeyCommand::InsertDate: window.editing().stampDate(); return;
    case KeyCommand::TextColour: window.editing().chooseColour(&window); return;
    case KeyCommand::ClearWeek: window.editing().clearWeek(); return;
    case KeyCommand::DayBoxMenu: openDayBoxMenu(window); return;
    }
}

} // namespace

// Returns the keys of the first row for the command, or an empty sequence for a command the table
// does not hold.
QKeySequence commandKeys(KeyCommand command)
{
    for (const Key &key : kKeys) {
        if (key.command == command)
            return key.keys;
    }
    return {};
}

void installKeyboardCommands(MainWindow &window)
{
    for (const Key &key : kKeys) {
        // Parented on the window, the shortcut lives as long as the window does. With Qt's default
        // window context, it fires wherever the focus lies inside the window.
        auto *shortcut = new QShortcut(key.keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window,
                         [&window, command = key.command] { window.runReported([&window, command] { run(window, command); }); });
    }
    // Tab: the days in their order, then the controls from left to right and the caption's buttons.
    QList<QWidget *> order;
    for (RichEdit *box : window.dayBoxes())
        order.append(box);
    for (int slot = 1; slot <= 5; ++slot)
        order.append(window.weekButton(slot));
    order << window.monthLabel() << window.optionsButton() << window.applyButton() << window.sidePanel()->view()
          << window.addBackgroundButton();
    for (const char *name : {"img_mini_normal", "img_max_normal", "img_close_normal"})
        order.append(window.captionPicture(name));
    // Each neighbouring pair is linked in turn, so the focus walks the list from front to back. A
    // list of fewer than two widgets links nothing.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QString keysHelpHtml()
{
    QString html = QStringLiteral("<ul>");
    for (const Key &key : kKeys) {
        // Texts are translated when the page is built, then escaped so a key text cannot be read
        // as markup.
        if (key.help)
            html += QStringLiteral("<li>%1</li>").arg(QCoreApplication::translate("tavi", key.help).toHtmlEscaped());
    }
    return html + QStringLiteral("</ul>");
}

std::pair<int, int> monthAfter(int year, int month, int step)
{
    // The index counts months from year 0, month 1. For example, `monthAfter(2025, 1, -1)` gives
    // 2025 * 12 + 0 - 1 = 24299, which is year 24299 / 12 = 2024 and month 24299 % 12 + 1 = 12.
    const int index = year * 12 + (month - 1) + step;
    return {index / 12, index % 12 + 1};
}

} // namespace tavi
