#pragma once

#include "sync/JournalEntry.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <map>
#include <optional>

namespace tavi {

class Database;

// What the last round agreed with the server on, kept in the notes database
// beside the notes (tables tavi_sync_days and tavi_sync_collection) and
// changed in the transactions that change the notes it describes.
struct SyncedDay {
    QString href;      // empty: not on the server
    QString etag;
    QByteArray base;   // hash of the day's note as last synced (see SyncState::hashOf)
};

struct SyncCollection {
    QString account;    // the address the user gave
    QString collection; // the calendar found from it
    QString syncToken;
    std::optional<std::int64_t> scanned; // the last week change (tavi_week_changes) looked at; none: read every week
};

class SyncState {
public:
    static void ensureTables(Database &db);
    static SyncCollection collection(Database &db);
    static void setCollection(Database &db, const SyncCollection &collection);
    static std::map<DayRef, SyncedDay> days(Database &db);
    static void setDay(Database &db, const DayRef &day, const SyncedDay &synced);
    // Forgets everything agreed with a server: another account starts afresh.
    static void forget(Database &db);
    // After a daily copy was put back as the notes database at path: what the
    // replaced database had agreed with the server stands again (the copy's
    // is older), and the next round reads every week, so the restored days
    // count as edits made here. Nothing when the replaced one never synced.
    static void carryOver(const QString &path, const QString &replaced);

    // A note's bytes as compared between rounds: an empty day box hashes as nothing at all.
    static QByteArray hashOf(const QByteArray &stored);
    static bool isEmptyNote(const QByteArray &stored);
};

} // namespace tavi
