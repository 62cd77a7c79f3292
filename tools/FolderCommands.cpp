// A program folder's files made anew, as the program's first start makes
// them; none of them overwrites a file.
#include "login/PasswordFile.h"
#include "notes/NotesDatabase.h"
#include "setup/FolderLayout.h"
#include "storage/Database.h"
#include "tools/Commands.h"

#include <QFileInfo>

namespace tavi::cli {

namespace {

// A DatabaseError is reported here as its what() text alone, with status 1, instead of reaching
// runCommand.
int createDatabase(Args raw)
{
    const QString path = *Arguments(raw, {}, oneFile()).text("FILE");
    try {
        createNotesDatabase(path);
    } catch (const DatabaseError &error) {
        printErr(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}

int noPassword(Args raw)
{
    PasswordFile password(*Arguments(raw, {}, oneFile()).text("FILE"));
    // A false result is reported as a refusal to overwrite, with status 1.
    if (!password.layOutIfMissing()) {
        printErr(QStringLiteral("will not overwrite %1").arg(password.path()));
        return 1;
    }
    return 0;
}

int layOutFolder(Args raw)
{
    // Prints each path that layOutProgramFolder returns, one per line.
    for (const QString &made : layOutProgramFolder(*Arguments(raw, {}, oneFile("DIR")).text("DIR")))
        writeOut(made.toUtf8() + '\n');
    return 0;
}

// Each entry gives the name, the usage line that runCommand prints after a UsageError, the
// summary, and the function to run.
const Command kCommands[] = {
    {"create-database", "create-database FILE", "make a new, empty notes database (never overwrites)",
     createDatabase},
    {"no-password", "no-password FILE", "write the password file that asks no password (never overwrites)",
     noPassword},
    {"lay-out-folder", "lay-out-folder DIR",
     "make DIR a program folder: Data/, source/DeskTopBG/ and whichever of the empty notes database, the "
     "no-password file and A1.bmp is missing (never overwrites); print the files it made",
     layOutFolder},
};

} // namespace

// A span over the whole array, which lives for the program's whole run.
std::span<const Command> folderCommands() { return kCommands; }

} // namespace tavi::cli
