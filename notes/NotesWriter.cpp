#include "notes/NotesWriter.h"

#include "notes/DailyBackup.h"
#include "notes/NotesSearch.h"
#include "notes/WeekHistory.h"
#include "platform/Clock.h"
#include "storage/Database.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavi {
namespace {

// The daily copy reads and checks the whole database: it must not slow down
// the program's own window or the rest of the desktop. For the calling thread only.
void lowerThisThreadsPriority()
{
    const pid_t thread = ::gettid();
    (void)::setpriority(PRIO_PROCESS, id_t(thread), 10);
    // Best effort at its lowest level: the idle class could wait forever on a busy disk.
    constexpr int kWhoProcess = 1, kClassBestEffort = 2, kClassShift = 13, kLowestLevel = 7;
    (void)::syscall(SYS_ioprio_set, kWhoProcess, thread, (kClassBestEffort << kClassShift) | kLowestLevel);
}

} // namespace

NotesWriter::NotesWriter(const QString &databasePath, const QString &backupFolder, const Clock &clock,
                         DailyWork dailyWork, QObject *parent)
    : QObject(parent), databasePath_(databasePath), backupFolder_(backupFolder), clock_(clock)
{
    dailyWorkHeld_ = dailyWork == DailyWork::WhenAllowed;
    thread_ = std::thread([this] { run(); });
}

NotesWriter::~NotesWriter()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void NotesWriter::save(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
{
    {
        std::lock_guard lock(mutex_);
        Job *waiting = queue_.empty() ? nullptr : &queue_.back();
        // A newer edit takes the place of a waiting state of its week, which was
        // never stored (a waiting clear or restore keeps its reason to keep the
        // state before it). A clear or restore never does: the state it replaces
        // is what the boxes showed last, and that one is kept as a version.
        if (waiting && waiting->week == week && reason == SaveReason::Edit)
            waiting->memos = memos;
        else
            queue_.push_back(Job::of(week, memos, reason));
    }
    wake_.notify_one();
}

void NotesWriter::save(const WeekKey &week, const WeekMemos &base, const WeekMemos &memos)
{
    {
        std::lock_guard lock(mutex_);
        Job *waiting = queue_.empty() ? nullptr : &queue_.back();
        // The waiting state was made from its own base, which the newer one's days build on.
        if (waiting && waiting->week == week && waiting->reason == SaveReason::Edit && waiting->base
            && !waiting->done)
            waiting->memos = memos;
        else
        {
            Job job = Job::of(week, memos, SaveReason::Edit);
            job.base = base;
            queue_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

DayMask NotesWriter::handOverAndWait(Job job)
{
    job.done = std::make_shared<std::promise<DayMask>>();
    std::future<DayMask> result = job.done->get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return result.get();
}

DayMask NotesWriter::storeMerged(MergedWrite write)
{
    Job job = Job::of(write.week, write.memos, SaveReason::Edit);
    job.base = write.base;
    job.yields = true;
    job.merged = std::make_shared<MergedWrite>(std::move(write));
    return handOverAndWait(std::move(job));
}

void NotesWriter::runInTransaction(std::function<void(Database &)> work)
{
    Job job;
    job.work = std::move(work);
    handOverAndWait(std::move(job));
}

void NotesWriter::repairSearchIndex()
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{});
    }
    wake_.notify_one();
}

void NotesWriter::setIndexDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    indexDelay_ = delay;
}

void NotesWriter::waitForStartWork()
{
    std::unique_lock lock(mutex_);
    // Held back until after the first paint, it is not waited for: the lists show what there is.
    idle_.wait(lock, [this] { return startWorkDone_ || dailyWorkHeld_; });
}

void NotesWriter::allowDailyWork()
{
    {
        std::lock_guard lock(mutex_);
        dailyWorkHeld_ = false;
    }
    wake_.notify_one();
}

bool NotesWriter::flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    return lastSaveOk_;
}

void NotesWriter::doStartWork(std::unique_lock<std::mutex> &lock)
{
    dailyWorkWaits_ = false;
    lock.unlock();
    backUpIfDueQuietly();
    lock.lock();
    startWorkDone_ = true;
    idle_.notify_all();
}

void NotesWriter::run()
{
    std::unique_lock lock(mutex_);
    if (!dailyWorkHeld_) {
        doStartWork(lock);
    } else {
        // The connection only, at once: a database moved away or replaced
        // before the first save is told as such, and never written into.
        lock.unlock();
        try {
            openConnection();
        } catch (const DatabaseError &) {
            // the first save tries again and tells why
        }
        lock.lock();
    }
    // Held back, the start's daily work still happens once allowed, and at the latest before the end.
    const auto dailyWorkDue = [this] { return dailyWorkWaits_ && (!dailyWorkHeld_ || stopping_); };
    const auto jobOrStop = [this, &dailyWorkDue] { return stopping_ || !queue_.empty() || dailyWorkDue(); };
    for (;;) {
        // Once saves pause, the days they changed are indexed.
        if (daysToIndex_ && !wake_.wait_for(lock, indexDelay_, jobOrStop)) {
            busy_ = true;
            lock.unlock();
            indexChangedDaysNow();
            lock.lock();
            busy_ = false;
            if (queue_.empty())
                idle_.notify_all();
            continue;
        }
        wake_.wait(lock, jobOrStop);
        if (queue_.empty()) {
            if (dailyWorkDue()) {
                doStartWork(lock);
                continue;
            }
            break; // stopping, and everything is stored
        }
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        const bool dailyWorkAllowed = !dailyWorkHeld_;
        lock.unlock();

        const std::optional<bool> saveOk = runJob(job, dailyWorkAllowed);
        lock.lock();
        busy_ = false;
        if (saveOk)
            lastSaveOk_ = *saveOk;
        if (queue_.empty())
            idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

// One job, on the writer's thread without the lock. The save's outcome, or
// nothing for a job that is not a save of the window's (merged writes and
// transactions report to whoever waits for them, the index to nobody).
std::optional<bool> NotesWriter::runJob(const Job &job, bool dailyWorkAllowed)
{
    if (job.work) {
        try {
            Database &database = notes().database();
            database.checkNotMoved();
            Transaction transaction(database);
            job.work(database);
            transaction.commit();
            job.done->set_value({});
        } catch (...) {
            job.done->set_exception(std::current_exception());
        }
        return std::nullopt;
    }
    if (!job.week) {
        indexBroken_ = true;
        try {
            notes();
            rebuildIndexIfBroken();
        } catch (const DatabaseError &) {
            // the next save tries to open the database again
        }
        return std::nullopt;
    }
    QString reason;
    DayMask written{};
    const bool ok = store(job, reason, written);
    if (db_)
        rebuildIndexIfBroken();
    if (dailyWorkAllowed)
        backUpIfDueQuietly();
    if (job.done) {
        // A merged write reports to whoever waits for it, not to the window's save signals.
        if (ok)
            job.done->set_value(written);
        else
            job.done->set_exception(std::make_exception_ptr(DatabaseError("the merged week was not stored", reason)));
        return std::nullopt;
    }
    if (ok)
        QMetaObject::invokeMethod(this, &NotesWriter::saved, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(this, [this, reason] { emit saveFailed(reason); }, Qt::QueuedConnection);
    return ok;
}

void NotesWriter::openConnection()
{
    if (db_)
        return;
    auto db = std::make_unique<NotesDatabase>();
    if (!db->open(databasePath_))
        throw DatabaseError("cannot open " + databasePath_.toStdString(),
                            QCoreApplication::translate("tavi", "无法打开数据库文件 %1").arg(databasePath_));
    db_ = std::move(db);
}

NotesDatabase &NotesWriter::notes()
{
    openConnection();
    if (!indexChecked_) {
        indexChecked_ = true;
        // An older or imported database gets its search index once.
        indexBroken_ = !hasSearchIndex(db_->database());
        rebuildIndexIfBroken();
        daysToIndex_ = !indexBroken_ && hasChangedDays(db_->database()); // left by an earlier run
    }
    return *db_;
}

bool NotesWriter::store(const Job &job, QString &reason, DayMask &written)
{
    written.fill(true);
    try {
        Database &database = notes().database();
        database.checkNotMoved();
        const std::int64_t now = clock_.now().toSecsSinceEpoch();
        // What the database holds is not sure any more when the save fails.
        auto forget = qScopeGuard([this] {
            known_.clear();
            marked_.clear();
        });
        Transaction transaction(database);
        // What this connection wrote last is known, unless another one has written since.
        {
            const auto dataVersion = db_->prepared(QStringLiteral("PRAGMA data_version"));
            const std::int64_t version = dataVersion->next() ? dataVersion->integer(0) : -1;
            if (version != dataVersion_) {
                known_.clear();
                marked_.clear(); // it may have indexed them
                dataVersion_ = version;
            }
        }
        const WeekKey &week = *job.week;
        auto found = known_.find(week);
        if (found == known_.end())
            found = known_.emplace(week, Known{db_->readWeek(week), weekStoredAt(*db_, week)}).first;
        Known &known = found->second;
        WeekMemos result = job.memos;
        bool conflict = false;
        DayMask &bySync = syncWritten_[week];
        if (job.base) {
            // Days the saver left as it saw them keep what a sync wrote since;
            // anything else is the saver's whole week, as always.
            const WeekMemos current = known.memos.value_or(WeekMemos{});
            for (int day = 0; day < kDayBoxCount; ++day) {
                const bool unseen = current[day] != (*job.base)[day] && (job.yields || bySync[day]);
                if (!job.yields && current[day] == (*job.base)[day])
                    bySync[day] = false; // the saver has seen it
                if (job.memos[day] == (*job.base)[day] && unseen) {
                    result[day] = current[day];
                    written[day] = current[day] == job.memos[day];
                } else if (unseen && current[day] != job.memos[day]) {
                    if (job.yields) {
                        result[day] = current[day];
                        written[day] = false;
                    } else {
                        conflict = true;
                        bySync[day] = false;
                    }
                }
            }
            if (job.merged) {
                for (int day = 0; day < kDayBoxCount; ++day)
                    bySync[day] = bySync[day] || (written[day] && job.memos[day] != (*job.base)[day]);
            }
        }
        if (job.merged) {
            for (const auto &[memos, mark] : job.merged->keep)
                keepVersion(database, week, memos, now, now, mark);
            if (job.merged->alongside)
                job.merged->alongside(database, written);
        }
        if (known.memos && *known.memos == result) {
            transaction.commit(); // nothing changes
            forget.dismiss();
            return true;
        }
        const bool stood = !known.storedAt || now - *known.storedAt >= kVersionAfterSeconds;
        if (known.memos && conflict)
            keepVersion(database, week, *known.memos, known.storedAt.value_or(now), now, VersionMark::SyncConflict);
        else if (known.memos && (job.reason != SaveReason::Edit || stood))
            keepVersion(database, week, *known.memos, known.storedAt.value_or(now), now);
        db_->writeWeek(week, result);
        setWeekStoredAt(*db_, week, now);
        for (int day = 0; day < kDayBoxCount; ++day) {
            if (!known.memos || (*known.memos)[day] != result[day])
                setDayStoredAt(*db_, week, day + 1, now);
        }
        noteWeekChanged(database, week);
        Job stored = job;
        stored.memos = result;
        markChangedDays(stored, known.memos);
        transaction.commit();
        forget.dismiss();
        known = {result, now};
        return true;
    } catch (const std::exception &error) {
        reason = reasonOf(error);
        return false;
    }
}

void NotesWriter::markChangedDays(const Job &job, const std::optional<WeekMemos> &before)
{
    if (indexBroken_)
        return;
    // While typing goes on in a box, its day is marked already: nothing to write.
    std::vector<Marked> days;
    for (int day = 0; day < kDayBoxCount; ++day) {
        const Marked marked{*job.week, day};
        if ((!before || (*before)[day] != job.memos[day]) && !marked_.contains(marked))
            days.push_back(marked);
    }
    if (days.empty())
        return;
    Database &database = db_->database();
    // The index must never cost the notes their save: its changes are undone alone when they fail.
    try {
        Savepoint savepoint(database, "search_index");
        for (const auto &[week, day] : days)
            markDayChanged(database, week, day);
        savepoint.release();
        marked_.insert(days.begin(), days.end()); // forgotten again if the save rolls back
        daysToIndex_ = true;
    } catch (const DatabaseError &) {
        indexBroken_ = true; // made anew after this save
    }
}

void NotesWriter::indexChangedDaysNow()
{
    daysToIndex_ = false;
    marked_.clear();
    try {
        Database &database = notes().database();
        if (indexBroken_)
            return;
        try {
            Transaction transaction(database);
            indexChangedDays(database);
            transaction.commit();
        } catch (const DatabaseError &) {
            indexBroken_ = true; // the marks go with it: a rebuild reads every day
            rebuildIndexIfBroken();
        }
    } catch (const DatabaseError &) {
        // the next save tries again; until then a search reads the marked days themselves
    }
}

void NotesWriter::rebuildIndexIfBroken()
{
    if (!indexBroken_)
        return;
    marked_.clear(); // a rebuild reads every day and leaves no marks
    Database &database = notes().database();
    try {
        Transaction transaction(database);
        rebuildSearchIndex(database);
        transaction.commit();
        indexBroken_ = false;
    } catch (const DatabaseError &) {
        // tried again after the next save
    }
}

void NotesWriter::backUpIfDueQuietly()
{
    if (backupFolder_.isEmpty() || clock_.today() == lastBackupDay_)
        return; // nothing due: no thread for every save
    std::thread quiet([this] {
        lowerThisThreadsPriority();
        backUpIfDue();
    });
    quiet.join();
}

void NotesWriter::backUpIfDue()
{
    const QDate today = clock_.today();
    if (backupFolder_.isEmpty() || today == lastBackupDay_)
        return;
    lastBackupDay_ = today; // tried once a day, whatever comes of it
    try {
        Database &database = notes().database();
        pruneVersions(database, clock_.now().toSecsSinceEpoch());
        if (const std::optional<QString> problem = backUpDaily(database, backupFolder_, today))
            QMetaObject::invokeMethod(this, [this, problem] { emit backupFailed(*problem); }, Qt::QueuedConnection);
    } catch (const std::exception &error) {
        const QString reason = reasonOf(error);
        QMetaObject::invokeMethod(this, [this, reason] { emit backupFailed(reason); }, Qt::QueuedConnection);
    }
}

} // namespace tavi
