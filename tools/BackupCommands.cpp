// The notes database's daily copies: listed, and one put back.
#include "sync/SyncState.h"
#include "tools/Commands.h"

#include <QDate>

namespace tavi::cli {

namespace {

// backups: the daily copies, newest first: their day and file.
int listBackups(Args raw)
{
    const std::unique_ptr<NotesStore> store =
        openStore(folderOf(Arguments(raw, {text("folder")})), NotesStore::Access::Read);
    QString out;
    for (const DailyCopy &copy : store->backups())
        out += copy.day.toString(Qt::ISODate) + QStringLiteral("  ") + copy.path + u'\n';
    writeOut(out.toUtf8());
    return 0;
}

// restore-backup: the day's copy becomes the notes database again; the current one is kept first.
int restoreBackup(Args raw)
{
    const Arguments args(raw, {text("folder")},
                         {"the DATE of a copy (YYYY-MM-DD, see backups)", {date("DATE", "see backups")}, true});
    const QDate day = *args.date("DATE");
    const QString folder = folderOf(args);
    const FolderLock lock = lockFolder(folder);
    const NotesPaths paths = NotesPaths::of(folder);
    const QString kept = NotesStore::restoreBackup(paths, day, systemClock());
    try {
        SyncState::carryOver(paths.database, kept);
    } catch (const DatabaseError &error) {
        // The notes are back either way; sync then goes on from what the copy had agreed with the server.
        printErr(QStringLiteral("the sync state of the replaced notes could not be carried over: %1").arg(error.reason()));
    }
    writeOut(QStringLiteral("restored the copy of %1; the notes as they were are kept in %2\n")
                 .arg(day.toString(Qt::ISODate), kept)
                 .toUtf8());
    return 0;
}

const Command kCommands[] = {
    {"backups", "backups [--folder DIR]", "print the daily copies of the notes database, newest first: day and file",
     listBackups},
    {"restore-backup", "restore-backup [--folder DIR] DATE",
     "put the daily copy of DATE (YYYY-MM-DD) back as the notes database; the current one is kept beside the "
     "copies first",
     restoreBackup},
};

} // namespace

std::span<const Command> backupCommands() { return kCommands; }

} // namespace tavi::cli
