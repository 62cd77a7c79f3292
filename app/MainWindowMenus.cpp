#include "app/MainWindowMenus.h"

#include "app/KeyboardCommands.h"
#include "editing/EditingCommands.h"

#include <QLabel>
#include <QMenu>

namespace tavi {
namespace {

void addItem(QMenu *menu, const QString &name, const QString &caption, std::function<void()> action,
             const QKeySequence &keys = {})
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    // Shown beside the caption; the window's own shortcut runs the command, so
    // the item's key works only while its menu is open.
    item->setShortcut(keys);
    item->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(item, &QAction::triggered, menu, std::move(action));
}

} // namespace

QMenu *makeMonthMenu(QWidget *parent, const MonthMenuActions &actions, const Wrap &wrap)
{
    auto *menu = new QMenu(parent);
    for (int month = 1; month <= 12; ++month)
        addItem(menu, QStringLiteral("N_Month%1").arg(month), QStringLiteral("%1月").arg(month),
                wrap([action = actions.month, month] { action(month); }));
    menu->addSeparator();
    addItem(menu, QStringLiteral("N_PreviousYear"), QStringLiteral("上一年"), wrap([action = actions.year] { action(-1); }));
    addItem(menu, QStringLiteral("N_NextYear"), QStringLiteral("下一年"), wrap([action = actions.year] { action(1); }));
    addItem(menu, QStringLiteral("N_Today"), QStringLiteral("今天"), wrap(actions.today), commandKeys(KeyCommand::Today));
    return menu;
}

QMenu *makeOptionsMenu(QWidget *parent, const OptionsMenuActions &actions, const Wrap &wrap, bool autoWallpaperOn)
{
    auto *menu = new QMenu(parent);
    addItem(menu, QStringLiteral("N_"), QStringLiteral("内容导出"), wrap(actions.exportWeek), commandKeys(KeyCommand::Export));
    addItem(menu, QStringLiteral("N_Search"), QStringLiteral("查找…"), wrap(actions.search), commandKeys(KeyCommand::Search));
    addItem(menu, QStringLiteral("N_History"), QStringLiteral("历史版本…"), wrap(actions.history), commandKeys(KeyCommand::History));
    menu->addSeparator()->setObjectName(QStringLiteral("N8"));
    addItem(menu, QStringLiteral("N7"), QStringLiteral("登陆密码"), wrap(actions.password));
    QAction *follow = menu->addAction(QStringLiteral("自动更新壁纸"));
    follow->setObjectName(QStringLiteral("N_AutoWallpaper"));
    follow->setCheckable(true);
    follow->setChecked(autoWallpaperOn);
    QObject::connect(follow, &QAction::triggered, menu,
                     wrap([follow, action = actions.autoWallpaper] { action(follow->isChecked()); }));
    addItem(menu, QStringLiteral("N_help"), QStringLiteral("帮助说明"), wrap(actions.help), commandKeys(KeyCommand::Help));
    addItem(menu, QStringLiteral("N_Submit"), QStringLiteral("意见反馈"), wrap(actions.feedback));
    menu->addSeparator()->setObjectName(QStringLiteral("N4"));
    addItem(menu, QStringLiteral("N_ExitPrj"), QStringLiteral("退出程序"), wrap(actions.exit));
    return menu;
}

QMenu *makeDayBoxMenu(QWidget *parent, EditingCommands &editing, const Wrap &wrap)
{
    auto *menu = new QMenu(parent);
    const struct {
        const char *name;
        const char *caption; // nullptr: a separator
        void (EditingCommands::*command)();
    } items[] = {
        {"N1", "复制", &EditingCommands::copy},     {"N2", "粘贴", &EditingCommands::paste},
        {"N9", "删除", &EditingCommands::deleteSelection}, {"N3", "剪切", &EditingCommands::cut},
        {"N6", nullptr, nullptr},                   {"V1", "打V", &EditingCommands::tick},
        {"X1", "打X", &EditingCommands::cross},     {"N5", nullptr, nullptr},
        {"CtrlZ1", "撤销(Ctrl+Z)", &EditingCommands::undo},
    };
    for (const auto &item : items) {
        if (!item.caption)
            menu->addSeparator()->setObjectName(QLatin1String(item.name));
        else
            addItem(menu, QLatin1String(item.name), QString::fromUtf8(item.caption),
                    wrap([&editing, command = item.command] { (editing.*command)(); }));
    }
    return menu;
}

void popUpBelow(QWidget *label, QMenu *menu)
{
    if (label->contextMenuPolicy() != Qt::CustomContextMenu) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(label, &QWidget::customContextMenuRequested, menu,
                         [label, menu](const QPoint &at) { menu->popup(label->mapToGlobal(at)); });
    }
    menu->popup(label->mapToGlobal(QPoint(0, label->height())));
}

} // namespace tavi
