#pragma once

#include <QKeySequence>
#include <QString>

namespace tavi {

class MainWindow;

// The main window's keys: every command the mouse reaches, none of them a key
// the day boxes edit with (a box's own keys win over a window's).
enum class KeyCommand {
    SlotA, SlotB, SlotC, SlotD, SlotE,
    PreviousMonth, NextMonth, Today,
    Apply, Export, History, Search, Help, Options,
    InsertDate, TextColour, ClearWeek, DayBoxMenu,
};

// The keys of a command, as the menus show them.
QKeySequence commandKeys(KeyCommand command);

// Connects every key to its command on window, wherever the focus is in it,
// and lays the Tab order: the six day boxes in weekday order, then the controls.
void installKeyboardCommands(MainWindow &window);

// The help page's table of the keys (HTML).
QString keysHelpHtml();

// The month step months away from year and month, across years: {year, month}.
std::pair<int, int> monthAfter(int year, int month, int step);

} // namespace tavi
