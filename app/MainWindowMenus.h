#pragma once

#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QWidget;

namespace tavi {

class EditingCommands;

// The main window's menus, made when first opened (the first paint needs
// none of them), each item with its object name. wrap turns a command into
// the handler an item runs (the window reports what the command throws).
using Wrap = std::function<std::function<void()>(std::function<void()>)>;

struct MonthMenuActions {
    std::function<void(int month)> month;
    std::function<void(int step)> year; // -1 上一年, 1 下一年
    std::function<void()> today;
};
QMenu *makeMonthMenu(QWidget *parent, const MonthMenuActions &actions, const Wrap &wrap);

struct OptionsMenuActions {
    std::function<void()> exportWeek, search, history, password;
    std::function<void(bool on)> autoWallpaper; // the checkable "自动更新壁纸"
    std::function<void()> help, feedback, exit;
    std::function<void()> sync; // "同步…"
};
QMenu *makeOptionsMenu(QWidget *parent, const OptionsMenuActions &actions, const Wrap &wrap, bool autoWallpaperOn);

// The day boxes' context menu: clipboard, marks and undo.
QMenu *makeDayBoxMenu(QWidget *parent, EditingCommands &editing, const Wrap &wrap);

// Opens menu below label; from then on a right click on the label opens it too.
void popUpBelow(QWidget *label, QMenu *menu);

} // namespace tavi
