// Changing the notes through the program's own store: a day's text, a kept
// version put back, the Windows version's notes brought in.
#include "notes/LegacyImport.h"
#include "notes/WeekHistory.h"
#include "storage/AccessFile.h"
#include "tools/Commands.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace tavi::cli {

namespace {

// Stores a week through the program's own writer, history and backups
// included, and waits until it is stored: 0, or 1 with the reason.
int storeWeek(NotesStore &store, const WeekKey &week, const WeekNote &notes)
{
    try {
        store.store(week, notes);
        return 0;
    } catch (const DatabaseError &error) {
        printErr(QStringLiteral("not stored: %1").arg(error.reason()));
        return 1;
    }
}

// set-day: one day's plain text, stored as the day box would store it.
int setDay(Args raw)
{
    const Arguments args(raw, weekOptions({number("day", 1, kDayBoxCount, "1 Monday .. 6 Saturday and Sunday").needed()}),
                         {"the day's TEXT", {text("TEXT")}, true});
    const WeekKey week = weekOf(args);
    const std::unique_ptr<NotesStore> store = openStore(folderOf(args), NotesStore::Access::TakeLock);
    WeekNote notes = store->load(week);
    notes[*args.number("day") - 1] = DayNote::fromPlainText(*args.text("TEXT"));
    return storeWeek(*store, week, notes);
}

// history: one line per kept version of a week.
int printHistory(Args raw)
{
    const Arguments args(raw, weekOptions());
    QString out;
    for (const WeekVersion &version : openStore(folderOf(args), NotesStore::Access::Read)->versions(weekOf(args))) {
        out += QStringLiteral("%1  %2 ").arg(version.id).arg(
            QDateTime::fromSecsSinceEpoch(version.storedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        for (const QByteArray &memo : version.memos)
            out += QStringLiteral(" %1").arg(DayNote(memo).document().plainText().size());
        out += u'\n';
    }
    writeOut(out.toUtf8());
    return 0;
}

// restore: puts a version back as its week; the state it replaces is kept as a version too.
int restoreVersion(Args raw)
{
    const Arguments args(raw, {text("folder"), number("version", 1, INT_MAX, "a version's number, see history").needed()});
    const qint64 id = *args.number("version");
    const std::unique_ptr<NotesStore> store = openStore(folderOf(args), NotesStore::Access::TakeLock);
    if (!store->restore(id)) {
        printErr(QStringLiteral("no version %1 in %2").arg(id).arg(store->paths().database));
        return 1;
    }
    return 0;
}

// Copies the notes of the Windows version's Access database into a program
// folder's notes database. The file is read by a child process (this tool,
// run as read-access-file), so that a damaged file cannot bring this one down.
int importMdb(Args raw)
{
    const Arguments args(raw, {text("folder"), flag("replace")}, oneFile("FILE.mdb"));
    std::vector<LegacyTable> tables;
    try {
        tables = legacyNotes(readAccessFileContained(QCoreApplication::applicationFilePath(),
                                                     {QStringLiteral("read-access-file")}, *args.text("FILE.mdb")));
    } catch (const std::exception &error) {
        printErr(QStringLiteral("nothing imported: %1").arg(QString::fromUtf8(error.what())));
        return 1;
    }
    // Only once the file has been read: a file that cannot be imported leaves the folder as it was.
    const std::unique_ptr<NotesStore> store = openStore(folderOf(args), NotesStore::Access::TakeLock);
    const ImportReport report = importLegacyNotes(store->database().database(), tables, args.has("replace"),
                                                  systemClock().now().toSecsSinceEpoch());
    if (!report.written) {
        printErr(QStringLiteral("nothing imported: %1 already holds notes for these months "
                                "(run again with --replace to overwrite them):")
                     .arg(store->paths().database));
        for (const QString &conflict : report.conflicts)
            std::fprintf(stderr, "  %s\n", conflict.toUtf8().constData());
        return 5;
    }
    for (const ImportCount &count : report.counts)
        writeOut(QStringLiteral("%1: %2 rows, %3 values\n").arg(count.table).arg(count.rows).arg(count.values).toUtf8());
    if (!report.conflicts.isEmpty())
        writeOut(QStringLiteral("replaced the notes of %1 months\n").arg(report.conflicts.size()).toUtf8());
    return 0;
}

const Command kCommands[] = {
    {"set-day", "set-day [--folder DIR] --slot A..E --month N [--year YYYY] --day 1..6 [--] TEXT",
     "store a day's plain text through the program's own save path (history included)", setDay},
    {"history", "history [--folder DIR] --slot A..E --month N [--year YYYY]",
     "print one line per kept version of a week: its number, time and characters per day", printHistory},
    {"restore", "restore [--folder DIR] --version ID",
     "put a kept version back as its week (the state it replaces is kept too)", restoreVersion},
    {"import-mdb", "import-mdb [--folder DIR] [--replace] FILE.mdb",
     "copy every note of the Windows version's Access database into DIR's notes database "
     "(exit 5, nothing written: DIR holds notes for those months already)",
     importMdb},
};

} // namespace

std::span<const Command> notesCommands() { return kCommands; }

int readAccessFileToStdout(const char *path)
{
    try {
        const QByteArray dump = serializeAccessDump(readAccessFile(QFile::decodeName(path)));
        return std::fwrite(dump.constData(), 1, size_t(dump.size()), stdout) == size_t(dump.size())
                && std::fflush(stdout) == 0
            ? 0
            : 1;
    } catch (const std::exception &error) {
        // The parent shows this line inside its own message.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace tavi::cli
