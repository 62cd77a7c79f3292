#pragma once

#include "sync/DavClient.h"
#include "sync/JournalEntry.h"
#include "sync/SyncState.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavi {

class Clock;
class NotesDatabase;
class NotesStore;

struct SyncAccount {
    QUrl url;
    QString user;
    QString password;
};

// What one round did.
struct SyncReport {
    int uploaded = 0;
    int deletedOnServer = 0;
    int downloaded = 0;
    int conflicts = 0; // both sides changed a day: the other side kept as a version
    int unreadable = 0; // entries of ours the server holds that could not be read
    QStringList lines;  // one per day, for tavi-cli
    std::optional<double> firstAcknowledgedMs; // since the round began: the first change the server took
};

// One sync round between a folder's notes and a CalDAV calendar: send the
// days changed only here (each against the ETag last agreed on), pull the
// server's changes, merge them day by day with the last synced state as the
// base, push what the merge leaves to send. The notes are written through the store's
// writer (never over a state the window has not shown) with the sync state in
// the same transaction, so a round stopped at any point loses no edit and
// makes no duplicate. Runs on the thread that calls it, with its own read
// connection; throws SyncFailure (the server) or DatabaseError (the notes).
class SyncEngine {
public:
    // The calendar made when the account names no calendar.
    static QString calendarName();

    SyncEngine(NotesStore &store, const Clock &clock);
    ~SyncEngine();

    SyncReport runRound(const SyncAccount &account);
    // Set from another thread, it ends the round's requests with a failure.
    void setCancel(const std::atomic<bool> *cancel) { cancel_ = cancel; }
    // Called on the round's thread while it sends more days than go at once
    // (a first round may send years): how many are acknowledged, of how many.
    void setProgress(std::function<void(int sent, int total)> progress) { progress_ = std::move(progress); }

private:
    struct Push;
    bool runPass(DavClient &client, const SyncAccount &account, SyncReport &report);
    std::vector<Push> changedOnlyHere(const SyncCollection &state, const std::map<DayRef, SyncedDay> &synced);
    QDateTime writtenAt(const DayRef &day);
    bool sendPushes(DavClient &client, const QUrl &collection, const std::vector<Push> &pushes, SyncReport &report);

    NotesStore &store_;
    const Clock &clock_;
    std::unique_ptr<NotesDatabase> reader_;
    const std::atomic<bool> *cancel_ = nullptr;
    QElapsedTimer round_;
    std::function<void(int, int)> progress_;
};

} // namespace tavi
