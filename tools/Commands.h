#pragma once

#include "tools/CommandSupport.h"

#include <span>

namespace tavi::cli {

// The command groups, each in the order --help lists it; main lists the
// groups in this order.
std::span<const Command> weekCommands();    // a note file's text and RTF, a week printed or exported
std::span<const Command> pictureCommands(); // the pictures and the wallpaper
std::span<const Command> folderCommands();  // a program folder's files made anew
std::span<const Command> searchCommands();  // the search and its index
std::span<const Command> notesCommands();   // changing the notes: a day, a kept version, an import
std::span<const Command> backupCommands();  // the daily copies
std::span<const Command> syncCommands();    // sync with a CalDAV server

// The child side of import-mdb: writes an Access file's tables to standard
// output. It needs no Qt application.
int readAccessFileToStdout(const char *path);

} // namespace tavi::cli
