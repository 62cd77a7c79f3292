#pragma once

#include "notes/NotesStore.h"
#include "notes/WeekKey.h"
#include "platform/Clock.h"
#include "platform/FolderLock.h"
#include "tools/Arguments.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace tavi::cli {

using Args = std::span<char *const>;

// A command as --help lists it and main runs it.
struct Command {
    const char *name;
    const char *usage;
    const char *summary;
    int (*run)(Args);
};

// Runs a command; a failure becomes its message and exit status (2 wrong
// arguments, 3 the folder is locked, 1 anything else).
int runCommand(const Command &command, Args args);

void printErr(const QString &message);
void writeOut(const QByteArray &bytes);
const SystemClock &systemClock();

// --folder, else the folder the program itself uses (see programFolder),
// kept to its user as the program's start keeps it.
QString folderOf(const Arguments &args);
// The notes of a program folder, laid out first as the program's first start
// would. Access::TakeLock throws FolderLocked while the program runs.
std::unique_ptr<NotesStore> openStore(const QString &folder, NotesStore::Access access);
// The folder's lock for a command that writes files beside the notes.
FolderLock lockFolder(const QString &folder);

// The one FILE (or other name) most commands take.
Positionals oneFile(const char *name = "FILE");

// --folder, --slot, --month and --year, and the more a command takes.
std::vector<Option> weekOptions(std::initializer_list<Option> more = {});
// The week they name; without --year, this year's.
WeekKey weekOf(const Arguments &args);

} // namespace tavi::cli
