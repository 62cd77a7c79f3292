/*
 * Builds the month, options and day-box popup menus, plus a helper that opens a menu under a
 * label. Every item gets an object name, a translated caption, and the handler that wrap makes
 * from its command, and some items also get a key sequence. The month and options items capture
 * copies of the std::function actions, so the actions structs need not outlive the call. The
 * day-box items capture the EditingCommands object by reference, so it must outlive its menu.
 */
#include "app/MainWindowMenus.h"

#include "app/KeyboardCommands.h"
#include "editing/EditingCommands.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace tavi {
namespace {

// An empty key sequence shows no key beside the caption.
void addItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> action,
             const QKeySequence &keys = {})
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // Shown beside the caption; the window's own shortcut runs the command, so
    // the item's key works only while its menu is open.
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WidgetShortcut);
    // With menu as the context object, the connection ends when the menu is deleted.
    QObject::connect(item, &QAction::triggered, menu, std::move(action));
}

} // namespace

QMenu *makeMonthMenu(QWidget *parent, const MonthMenuActions &actions, const Wrap &wrap)
{
    auto *menu = new QMenu(parent);
    // QT_TRANSLATE_NOOP only marks these strings for extraction; they are translated when each
    // item is made.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("tavi", "1月"), QT_TRANSLATE_NOOP("tavi", "2月"),  QT_TRANSLATE_NOOP("tavi", "3月"),
        QT_TRANSLATE_NOOP("tavi", "4月"), QT_TRANSLATE_NOOP("tavi", "5月"),  QT_TRANSLATE_NOOP("tavi", "6月"),
        QT_TRANSLATE_NOOP("tavi", "7月"), QT_TRANSLATE_NOOP("tavi", "8月"),  QT_TRANSLATE_NOOP("tavi", "9月"),
        QT_TRANSLATE_NOOP("tavi", "10月"), QT_TRANSLATE_NOOP("tavi", "11月"), QT_TRANSLATE_NOOP("tavi", "12月"),
    };
    // Each handler captures its own month, so the item "N_Month3" calls actions.month(3).
    for (int month = 1; month <= 12; ++month)
        addItem(menu, QStringLiteral("N_Month%1").arg(month), QCoreApplication::translate("tavi", names[month - 1]),
                wrap([action = actions.month, month] { action(month); }));
    menu->addSeparator();
    // The step is −1 for the previous year and 1 for the next.
    addItem(menu, QStringLiteral("N_PreviousYear"), QCoreApplication::translate("tavi", "上一年"), wrap([action = actions.year] { action(-1); }));
    addItem(menu, QStringLiteral("N_NextYear"), QCoreApplication::translate("tavi", "下一年"), wrap([action = actions.year] { action(1); }));
    // Today is the only month-menu item with keys shown.
    addItem(menu, QStringLiteral("N_Today"), QCoreApplication::translate("tavi", "今天"), wrap(actions.today), commandKeys(KeyCommand::Today));
    return menu;
}

QMenu *makeOptionsMenu(QWidget *parent, const OptionsMenuActions &actions, const Wrap &wrap, bool autoWallpaperOn)
{
    auto *menu = new QMenu(parent);
    addItem(menu, QStringLiteral("N_"), QCoreApplication::translate("tavi", "内容导出"), wrap(actions.exportWeek), commandKeys(KeyCommand::Export));
    addItem(menu, QStringLiteral("N_Search"), QCoreApplication::translate("tavi", "查找…"), wrap(actions.search), commandKeys(KeyCommand::Search));
    addItem(menu, QStringLiteral("N_History"), QCoreApplication::translate("tavi", "历史版本…"), wrap(actions.history), commandKeys(KeyCommand::History));
    addItem(menu, QStringLiteral("N_Sync"), QCoreApplication::translate("tavi", "同步…"), wrap(actions.sync));
    menu->addSeparator()->setObjectName(QStringLiteral("N8"));
    addItem(menu, QStringLiteral("N7"), QCoreApplication::translate("tavi", "登陆密码"), wrap(actions.password));
    // Added directly rather than through addItem, because its handler passes on the checked state.
    // triggered fires after the toggle, so isChecked() reads the new state.
    QAction *follow = menu->addAction(QCoreApplication::translate("tavi", "自动更新壁纸"));
    follow->setObjectName(QStringLiteral("N_AutoWallpaper"));
    follow->setCheckable(true);
    follow->setChecked(autoWallpaperOn);
    QObject::connect(follow, &QAction::triggered, menu,
                     wrap([follow, action = actions.autoWallpaper] { action(follow->isChecked()); }));
    addItem(menu, QStringLiteral("N_help"), QCoreApplication::translate("tavi", "帮助说明"), wrap(actions.help), commandKeys(KeyCommand::Help));
    addItem(menu, QStringLiteral("N_Submit"), QCoreApplication::translate("tavi", "意见反馈"), wrap(actions.feedback));
    menu->addSeparator()->setObjectName(QStringLiteral("N4"));
    addItem(menu, QStringLiteral("N_ExitPrj"), QCoreApplication::translate("tavi", "退出程序"), wrap(actions.exit));
    return menu;
}

QMenu *makeDayBoxMenu(QWidget *parent, EditingCommands &editing, const Wrap &wrap)
{
    auto *menu = new QMenu(parent);
    // A null caption marks a separator; the separator still takes the entry's name.
    const struct {
        const char *name;
        const char *caption; // nullptr: a separator
        void (EditingCommands::*command)();
    } items[] = {
        {"N1", QT_TRANSLATE_NOOP("tavi", "复制"), &EditingCommands::copy},     {"N2", QT_TRANSLATE_NOOP("tavi", "粘贴"), &EditingCommands::paste},
        {"N9", QT_TRANSLATE_NOOP("tavi", "删除"), &EditingCommands::deleteSelection}, {"N3", QT_TRANSLATE_NOOP("tavi", "剪切"), &EditingCommands::cut},
        {"N6", nullptr, nullptr},                   {"V1", QT_TRANSLATE_NOOP("tavi", "打V"), &EditingCommands::tick},
        {"X1", QT_TRANSLATE_NOOP("tavi", "打X"), &EditingCommands::cross},     {"N5", nullptr, nullptr},
        {"CtrlZ1", QT_TRANSLATE_NOOP("tavi", "撤销(Ctrl+Z)"), &EditingCommands::undo},
    };
    for (const auto &item : items) {
        if (!item.caption)
            menu->addSeparator()->setObjectName(QLatin1String(item.name));
        else
            addItem(menu, QLatin1String(item.name), QCoreApplication::translate("tavi", item.caption),
                    wrap([&editing, command = item.command] { (editing.*command)(); }));
    }
    return menu;
}

void popUpBelow(QWidget *label, QMenu *menu)
{
    // The policy check makes the first call the only one that connects, so later calls never add a
    // second handler.
    if (label->contextMenuPolicy() != Qt::CustomContextMenu) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(label, &QWidget::customContextMenuRequested, menu,
                         [label, menu](const QPoint &at) { menu->popup(label->mapToGlobal(at)); });
    }
    // Local (0, height) is the label's bottom-left corner, so the menu opens just under it.
    menu->popup(label->mapToGlobal(QPoint(0, label->height())));
}

} // namespace tavi
