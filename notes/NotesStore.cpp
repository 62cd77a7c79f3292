#include "notes/NotesStore.h"

#include "formats/LineFile.h"
#include "notes/DailyBackup.h"
#include "notes/WeekHistory.h"
#include "platform/Clock.h"
#include "platform/FileCalls.h"
#include "platform/FolderPaths.h"
#include "storage/Database.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace tavi {
namespace {

WeekMemos memosOf(const WeekNote &notes)
{
    WeekMemos memos;
    for (int day = 0; day < kDayBoxCount; ++day)
        memos[day] = notes[day].stored();
    return memos;
}

DatabaseError cannotOpen(const QString &path)
{
    return DatabaseError("cannot open the notes database " + path.toStdString(),
                         QCoreApplication::translate("tavi", "无法打开数据库文件 %1").arg(path));
}

// A restore is the user's writing, now: every week and day of the copy counts
// as written at that time (sync then takes the restored days as this folder's
// newest edits, not as older states to be replaced).
void markEveryWeekWritten(const QString &database, std::int64_t now)
{
    NotesDatabase notes;
    if (!notes.open(database))
        throw cannotOpen(database);
    Database &db = notes.database();
    ensureHistoryTables(db);
    Transaction transaction(db);
    for (const WeekKey &week : storedWeeks(db)) {
        setWeekStoredAt(notes, week, now);
        for (int day = 1; day <= kDayBoxCount; ++day)
            setDayStoredAt(notes, week, day, now);
        noteWeekChanged(db, week);
    }
    transaction.commit();
}

} // namespace

NotesPaths NotesPaths::of(const QString &programFolder)
{
    const FolderPaths paths(programFolder);
    return {paths.notes(), paths.backups(), paths.lock()};
}

FolderLocked::FolderLocked()
    : std::runtime_error("the program is running on this folder; close it first (nothing was written)")
{
}

NotesStore::NotesStore(const NotesPaths &paths, const Clock &clock, Access access, NotesWriter::DailyWork dailyWork)
    : paths_(paths)
{
    if (access == Access::TakeLock) {
        try {
            lock_ = FolderLock::tryTake(paths_.lock);
        } catch (const std::runtime_error &error) {
            throw DatabaseError(error.what());
        }
        if (!lock_)
            throw FolderLocked();
    }
    if (!notes_.open(paths_.database))
        throw cannotOpen(paths_.database);
    if (access == Access::Read)
        return;
    // Every edit is stored at once: a database that can only be read would drop them all.
    if (notes_.database().isReadOnly())
        throw DatabaseError("the notes database can only be read: " + paths_.database.toStdString(),
                            QCoreApplication::translate("tavi", "数据库文件只能读取，不能写入：%1").arg(paths_.database));
    writer_ = std::make_unique<NotesWriter>(paths_.database, paths_.backups, clock, dailyWork);
    connect(writer_.get(), &NotesWriter::saved, this, &NotesStore::saved);
    connect(writer_.get(), &NotesWriter::saveFailed, this, &NotesStore::saveFailed);
    connect(writer_.get(), &NotesWriter::backupFailed, this, &NotesStore::backupFailed);
}

NotesStore::~NotesStore() = default; // the writer stores everything before it goes, then the lock goes

WeekNote NotesStore::load(const WeekKey &week)
{
    flush(); // the week read is the week last handed over
    WeekNote notes;
    const std::optional<WeekMemos> memos = notes_.readWeek(week);
    if (memos) {
        for (int day = 0; day < kDayBoxCount; ++day)
            notes[day] = DayNote((*memos)[day]);
    }
    if (writer_)
        handed_[week] = memos.value_or(WeekMemos{});
    return notes;
}

void NotesStore::save(const WeekKey &week, const WeekNote &notes, SaveReason reason)
{
    save(week, memosOf(notes), reason);
}

void NotesStore::save(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
{
    if (!writer_)
        throw std::logic_error("the notes were opened for reading only");
    const auto seen = handed_.find(week);
    if (reason == SaveReason::Edit && seen != handed_.end())
        writer_->save(week, seen->second, memos);
    else
        writer_->save(week, memos, reason); // a clear or restore keeps what it replaces as a version
    handed_[week] = memos;
}

DayMask NotesStore::storeMerged(MergedWrite write)
{
    if (!writer_)
        throw std::logic_error("the notes were opened for reading only");
    const WeekKey week = write.week;
    const WeekMemos memos = write.memos, base = write.base;
    const DayMask written = writer_->storeMerged(std::move(write));
    for (int day = 0; day < kDayBoxCount; ++day) {
        if (written[day] && memos[day] != base[day]) {
            emit weekChangedBySync(week);
            break;
        }
    }
    return written;
}

void NotesStore::runInTransaction(std::function<void(Database &)> work)
{
    if (!writer_)
        throw std::logic_error("the notes were opened for reading only");
    writer_->runInTransaction(std::move(work));
}

bool NotesStore::flush()
{
    return !writer_ || writer_->flush();
}

void NotesStore::setIndexDelay(std::chrono::milliseconds delay)
{
    if (writer_)
        writer_->setIndexDelay(delay);
}

void NotesStore::allowDailyWork()
{
    if (writer_)
        writer_->allowDailyWork();
}

std::vector<SearchHit> NotesStore::search(const QString &term, int limit)
{
    flush(); // what was just typed can be found
    try {
        return searchNotes(notes_.database(), term, limit);
    } catch (const DatabaseError &) {
        // A missing, older or damaged index is made anew, and asked once more:
        // by the writer, or here while nobody else writes the folder.
        if (writer_) {
            writer_->repairSearchIndex();
            writer_->flush();
        } else {
            const std::optional<FolderLock> lock = paths_.lock.isEmpty() ? std::nullopt : FolderLock::tryTake(paths_.lock);
            if (!lock)
                throw;
            Transaction transaction(notes_.database());
            rebuildSearchIndex(notes_.database());
            transaction.commit();
        }
        return searchNotes(notes_.database(), term, limit);
    }
}

void NotesStore::reindex()
{
    flush();
    Transaction transaction(notes_.database());
    rebuildSearchIndex(notes_.database());
    transaction.commit();
}

std::vector<WeekVersion> NotesStore::versions(const WeekKey &week)
{
    flush(); // every state handed over is listed
    if (writer_)
        writer_->waitForStartWork(); // and none the day's thinning takes away
    return weekVersions(notes_.database(), week);
}

std::optional<WeekVersion> NotesStore::version(std::int64_t id)
{
    flush();
    return weekVersion(notes_.database(), id);
}

std::optional<WeekKey> NotesStore::restore(std::int64_t id)
{
    const std::optional<WeekVersion> chosen = version(id);
    if (!chosen)
        return std::nullopt;
    store(chosen->week, chosen->memos, SaveReason::Restore);
    return chosen->week;
}

void NotesStore::store(const WeekKey &week, const WeekNote &notes, SaveReason reason)
{
    store(week, memosOf(notes), reason);
}

void NotesStore::store(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
{
    QString failure;
    const QMetaObject::Connection told =
        connect(this, &NotesStore::saveFailed, this, [&failure](const QString &why) { failure = why; });
    save(week, memos, reason);
    const bool stored = flush();
    if (!stored)
        QCoreApplication::processEvents(); // the failure's reason
    disconnect(told);
    if (!stored)
        throw DatabaseError("the week was not stored", failure);
}

bool NotesStore::holdsNotes()
{
    flush();
    return notes_.holdsNotes();
}

std::vector<DailyCopy> NotesStore::backups() const
{
    if (writer_)
        writer_->waitForStartWork(); // today's copy is listed once it is made
    std::vector<DailyCopy> copies;
    for (const auto &[day, path] : dailyBackups(paths_.backups))
        copies.push_back({day, path});
    return copies;
}

QString NotesStore::restoreBackup(const NotesPaths &paths, const QDate &day, const Clock &clock)
{
    const QString copy = dailyBackupPath(paths.backups, day);
    if (!QFileInfo::exists(copy))
        throw DatabaseError("no copy of " + day.toString(Qt::ISODate).toStdString(),
                            QCoreApplication::translate("tavi", "没有 %1 的备份").arg(day.toString(Qt::ISODate)));
    {
        Database check(copy);
        const QString verdict = check.integrityCheck();
        if (verdict != QLatin1String("ok"))
            throw DatabaseError("the copy fails its check", QCoreApplication::translate("tavi", "备份 %1 没有通过检查：%2").arg(copy, verdict));
    }
    // The current notes are kept first, the log's transactions included: a
    // restore must never cost the user what they wrote since the copy.
    const QString kept = QDir(paths.backups).filePath(
        QStringLiteral("UserData-before-restore-%1.db").arg(clock.now().toString(QStringLiteral("yyyy-MM-ddTHHmmss"))));
    const QString wal = paths.database + QStringLiteral("-wal"), shm = paths.database + QStringLiteral("-shm");
    if (QFileInfo::exists(paths.database)) {
        bool copied = false;
        try {
            Database current(paths.database);
            current.exec("PRAGMA wal_checkpoint(TRUNCATE)");
            current.backUpTo(kept);
            copied = true;
        } catch (const DatabaseError &) {
            // Too damaged to be read as a database: its files are kept as they are.
            QFile::remove(kept);
        }
        if (!copied) {
            writeFileAtomically(kept, readWholeFile(paths.database));
            if (QFileInfo::exists(wal))
                writeFileAtomically(kept + QStringLiteral("-wal"), readWholeFile(wal));
        }
        syncPath(paths.backups); // the kept copy's entry reaches the disk
    }
    // A log left beside the database would be played onto the copy put back
    // and damage it: it goes first (what it held is in the kept copy).
    for (const QString &log : {wal, shm}) {
        if (QFileInfo::exists(log) && !QFile::remove(log))
            throw DatabaseError("cannot remove " + log.toStdString(), QCoreApplication::translate("tavi", "无法删除 %1").arg(log));
    }
    syncFolderOf(paths.database);
    writeFileAtomically(paths.database, readWholeFile(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    markEveryWeekWritten(paths.database, clock.now().toSecsSinceEpoch());
    return kept;
}

} // namespace tavi
