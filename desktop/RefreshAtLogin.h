#pragma once

#include <QString>

namespace tavi {

class DesktopEnvironment;

// The package's autostart entry that redraws the wallpaper at login
// (etc/xdg/autostart, Exec=tavi-cli apply --refresh).
extern const char *const kRefreshAutostartName; // "io.github.tavi.WeekNotes-refresh.desktop"

// Where the user's own entry of that name goes: $XDG_CONFIG_HOME/autostart/,
// or ~/.config/autostart/ when it is unset or not absolute (as the XDG base
// directories say).
QString userRefreshAutostart(const DesktopEnvironment &env);

// Switches the login redraw for this user: off writes an entry with
// Hidden=true at path, which hides the system's entry of the same name; on
// removes it. Throws std::runtime_error when the file cannot be written or removed.
void setRefreshAtLogin(const QString &path, bool on);

} // namespace tavi
