#pragma once

#include "notes/DayNote.h"
#include "notes/NotesDatabase.h"
#include "notes/NotesSearch.h"
#include "notes/NotesWriter.h"
#include "notes/WeekHistory.h"
#include "notes/WeekKey.h"
#include "platform/FolderLock.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavi {

class Clock;

// Where a program folder's notes live.
struct NotesPaths {
    QString database; // Data/UserData.db
    QString backups;  // Data/backups
    QString lock;     // Data/tavi.lock
    static NotesPaths of(const QString &programFolder);
};

// Another process (the running program) holds the folder's lock.
class FolderLocked : public std::runtime_error {
public:
    FolderLocked();
};

// One of the daily copies of the notes database.
struct DailyCopy {
    QDate day;
    QString path;
};

// The notes of a program folder, and the one way to them: the read
// connection, the writer, versions, search and the daily copies. The main
// window and tavi-cli both work through it. Writing needs the folder's lock:
// the running program holds it for its whole run; tavi-cli takes it here, and
// is refused while the program runs.
class NotesStore : public QObject {
    Q_OBJECT
public:
    enum class Access {
        Read,          // reads only; works while the program runs
        LockHeld,      // writes; the caller holds the folder's lock (the program)
        TakeLock,      // writes; takes the folder's lock or throws FolderLocked
    };
    // Throws DatabaseError when the notes database cannot be opened (or can only
    // be read where writing was asked for), FolderLocked with Access::TakeLock.
    NotesStore(const NotesPaths &paths, const Clock &clock, Access access,
               NotesWriter::DailyWork dailyWork = NotesWriter::DailyWork::AtStart);
    // Stores everything handed over first.
    ~NotesStore() override;

    const NotesPaths &paths() const { return paths_; }

    // The week's six notes as stored (six empty ones when it has no row), after
    // everything handed over is stored. Throws DatabaseError.
    WeekNote load(const WeekKey &week);
    // Hands a week's state to the writer and returns at once.
    void save(const WeekKey &week, const WeekNote &notes, SaveReason reason = SaveReason::Edit);
    void save(const WeekKey &week, const WeekMemos &memos, SaveReason reason = SaveReason::Edit);
    // A state merged with what is stored (see MergedWrite), stored in order
    // with the saves; waits. Any thread may call it (sync's does); weeks it
    // changed are told by weekChangedBySync. Throws DatabaseError.
    DayMask storeMerged(MergedWrite write);
    // Work in a write transaction of the writer's, in order with the saves; waits. Throws DatabaseError.
    void runInTransaction(std::function<void(Database &)> work);
    // Waits until everything handed over is stored: true when the last save succeeded.
    bool flush();
    // Hands a week's state over and waits until it is stored. Throws
    // DatabaseError with the writer's reason when it could not be.
    void store(const WeekKey &week, const WeekNote &notes, SaveReason reason = SaveReason::Edit);
    void store(const WeekKey &week, const WeekMemos &memos, SaveReason reason = SaveReason::Edit);
    // How long saves must pause before the days they changed are indexed; tests choose.
    void setIndexDelay(std::chrono::milliseconds delay);
    // Lets the writer begin the day's work it was told to hold back (see NotesWriter).
    void allowDailyWork();

    // The days that hold term (see searchNotes), everything handed over
    // included. A damaged index is made anew and the search asked again.
    // Throws DatabaseError when even that fails.
    std::vector<SearchHit> search(const QString &term, int limit = 500);
    // Makes the search index anew. Throws DatabaseError.
    void reindex();

    // The week's kept versions, newest first.
    std::vector<WeekVersion> versions(const WeekKey &week);
    std::optional<WeekVersion> version(std::int64_t id);
    // Puts a kept version back as its week's state (the state it replaces is
    // kept as a version first) and waits until it is stored. The week restored;
    // nothing when there is no such version. Throws DatabaseError when it cannot be stored.
    std::optional<WeekKey> restore(std::int64_t id);

    // Whether any day of any week holds text. Throws DatabaseError.
    bool holdsNotes();
    // The read connection, for work that has no place here yet (the import).
    NotesDatabase &database() { return notes_; }

    // The daily copies, newest first.
    std::vector<DailyCopy> backups() const;
    // Puts the day's copy back as the notes database of the folder, which must
    // not be open anywhere: tavi-cli takes the folder's lock first. The
    // current database (its log included) is kept beside the copies first, as
    // UserData-before-restore-YYYY-MM-DDTHHMMSS.db; the path of that is
    // returned. Throws DatabaseError.
    static QString restoreBackup(const NotesPaths &paths, const QDate &day, const Clock &clock);

signals:
    // After each save handed over, in order.
    void saved();
    void saveFailed(const QString &reason);
    // The day's copy failed its check or could not be made.
    void backupFailed(const QString &reason);
    // A merged write (sync) changed the week: whoever shows it loads it again.
    void weekChangedBySync(const tavi::WeekKey &week);

private:
    // What the owner last loaded or handed over of each week: its edits are
    // merged from it, so a state sync wrote meanwhile is never lost unseen.
    std::map<WeekKey, WeekMemos> handed_;
    NotesPaths paths_;
    std::optional<FolderLock> lock_;
    NotesDatabase notes_;
    std::unique_ptr<NotesWriter> writer_; // none for Access::Read
};

} // namespace tavi
