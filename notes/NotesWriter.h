#pragma once

#include "notes/NotesDatabase.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace tavi {

class Clock;
class Database;
enum class VersionMark;

using DayMask = std::array<bool, kDayBoxCount>;

// A week's state written by someone who may not have seen the stored one (sync):
// days where memos equals base are left as stored; a day changed on both sides
// keeps the stored one when the writer yields (the next round looks again).
struct MergedWrite {
    WeekKey week;
    WeekMemos base;
    WeekMemos memos;
    // States kept as versions in the same transaction, whatever comes of the days.
    std::vector<std::pair<WeekMemos, VersionMark>> keep;
    // Runs in the same transaction, told which days now hold memos.
    std::function<void(Database &, const DayMask &written)> alongside;
};

// Why a week is stored: an edit keeps the stored state as a version only when
// it has stood for kVersionAfterSeconds; the others always keep it.
enum class SaveReason { Edit, Clear, Restore };

// The one writer of the notes: it takes week states in order and stores each
// on a thread of its own, with its own connection (WAL, synchronous=FULL), so
// the user never waits for the disk. A newer state of the week still waiting
// replaces it. Before a save replaces a stored state, that state is kept as a
// version when the reason says so (see WeekHistory); once a day the versions
// are thinned and the database is copied into the backups folder, at a low
// priority. Results come back as signals in the thread that made the writer.
class NotesWriter : public QObject {
    Q_OBJECT
public:
    // When the day's work (thinning, the daily copy) and the search index's
    // checks begin.
    enum class DailyWork {
        AtStart,      // as the writer starts, and at its first save of each new day
        WhenAllowed,  // only once allowDailyWork() is called, or else as the writer ends
    };
    // backupFolder empty: no daily copies.
    NotesWriter(const QString &databasePath, const QString &backupFolder, const Clock &clock,
                DailyWork dailyWork = DailyWork::AtStart, QObject *parent = nullptr);
    // Stores everything handed over first.
    ~NotesWriter() override;

    // Hands a week's state over and returns at once.
    void save(const WeekKey &week, const WeekMemos &memos, SaveReason reason = SaveReason::Edit);
    // As save, for a state made from base: the days where memos equals base
    // keep what is stored (a sync wrote them meanwhile); a day both changed
    // takes memos and the stored day is kept as a version marked as a conflict.
    void save(const WeekKey &week, const WeekMemos &base, const WeekMemos &memos);
    // Stores a merged state in order with the saves and waits: which days hold
    // its memos. Throws DatabaseError.
    DayMask storeMerged(MergedWrite write);
    // Runs work in a write transaction of its own, in order with the saves, and waits. Throws DatabaseError.
    void runInTransaction(std::function<void(Database &)> work);
    // Makes the search index anew, after the saves handed over (a search found it damaged).
    void repairSearchIndex();
    // How long saves must pause before the days they changed are indexed
    // (2 s; while typing, indexing a day costs more than saving it).
    void setIndexDelay(std::chrono::milliseconds delay);
    // Lets the day's work begin (DailyWork::WhenAllowed); from then on the
    // writer works as with DailyWork::AtStart. Returns at once.
    void allowDailyWork();
    // Waits until everything handed over is stored or has failed. True when
    // the last save succeeded (or there was none). The start's thinning and
    // daily copy run beside the first saves and loads, which never wait for them.
    bool flush();
    // Waits until the start's thinning and daily copy are done.
    void waitForStartWork();

signals:
    // After each save, in the order handed over.
    void saved();
    void saveFailed(const QString &reason);
    // The day's backup failed its check (its copy was deleted) or could not be made.
    void backupFailed(const QString &reason);

private:
    struct Job {
        std::optional<WeekKey> week; // none: the search index is made anew
        WeekMemos memos;
        SaveReason reason = SaveReason::Edit;
        std::optional<WeekMemos> base; // the state the saver last saw
        bool yields = false;           // a day changed since base stays as stored
        std::shared_ptr<MergedWrite> merged;
        std::function<void(Database &)> work; // runInTransaction
        std::shared_ptr<std::promise<DayMask>> done;
        static Job of(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
        {
            Job job;
            job.week = week;
            job.memos = memos;
            job.reason = reason;
            return job;
        }
    };
    // Waits for a job that reports back.
    DayMask handOverAndWait(Job job);
    void run();
    // The start's thinning and daily copy, with the lock let go meanwhile.
    void doStartWork(std::unique_lock<std::mutex> &lock);
    std::optional<bool> runJob(const Job &job, bool dailyWorkAllowed);
    // The writer thread's connection, opened at first use, its search index
    // checked. Throws DatabaseError.
    NotesDatabase &notes();
    // The connection alone. Throws DatabaseError.
    void openConnection();
    // The writer thread's part: true when stored; reason filled otherwise.
    bool store(const Job &job, QString &reason, DayMask &written);
    void backUpIfDue();
    // backUpIfDue at a low CPU and disk priority, on a thread of its own while this one waits.
    void backUpIfDueQuietly();
    // Each day that changed is marked for the search index, in the save's transaction.
    void markChangedDays(const Job &job, const std::optional<WeekMemos> &before);
    void indexChangedDaysNow();
    void rebuildIndexIfBroken();

    QString databasePath_;
    QString backupFolder_;
    const Clock &clock_;
    // Only the writer thread touches these.
    std::unique_ptr<NotesDatabase> db_;
    QDate lastBackupDay_;
    // Each week's state and its time as this connection last wrote or read
    // them, good while no other connection writes (PRAGMA data_version).
    struct Known {
        std::optional<WeekMemos> memos;
        std::optional<std::int64_t> storedAt;
    };
    std::map<WeekKey, Known> known_;
    // Days a merged write (sync) changed that no saver has shown since: a
    // save made from an older state leaves them as they are.
    std::map<WeekKey, DayMask> syncWritten_;
    std::int64_t dataVersion_ = -1;
    bool indexChecked_ = false;
    bool indexBroken_ = false; // missing or damaged: made anew between saves
    bool daysToIndex_ = false;  // marked days wait for saves to pause
    using Marked = std::pair<WeekKey, int>; // week, weekday
    std::set<Marked> marked_; // by this writer since the index last followed

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::chrono::milliseconds indexDelay_{2000};
    bool busy_ = false;
    bool startWorkDone_ = false;
    bool dailyWorkHeld_ = false;  // DailyWork::WhenAllowed, until allowed
    bool dailyWorkWaits_ = true;  // the start's daily work is still to do
    bool stopping_ = false;
    bool lastSaveOk_ = true;
    std::thread thread_;
};

} // namespace tavi
