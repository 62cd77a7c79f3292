/*
 * Keeps what the last sync round agreed with the server, inside the notes database. One row per
 * day holds its href, ETag and base hash, and a single row holds the account, collection, sync
 * token and last scanned week change. Notes are compared by hashOf, which treats every empty day
 * box as no note at all. carryOver moves this state from a replaced database into a restored one.
 */
#include "sync/SyncState.h"

#include "notes/NotesDatabase.h"
#include "storage/Database.h"
#include "storage/Transaction.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QScopeGuard>

namespace tavi {

void SyncState::ensureTables(Database &db)
{
    // The CHECK (id = 1) allows only one collection row, and a null scanned means no week has been
    // scanned yet.
    db.exec("CREATE TABLE IF NOT EXISTS tavi_sync_days (slot INTEGER NOT NULL, year_month TEXT NOT NULL, "
            "day INTEGER NOT NULL, href TEXT NOT NULL, etag TEXT NOT NULL, base BLOB NOT NULL, "
            "PRIMARY KEY (slot, year_month, day));"
            "CREATE TABLE IF NOT EXISTS tavi_sync_collection (id INTEGER PRIMARY KEY CHECK (id = 1), "
            "account TEXT NOT NULL, collection TEXT NOT NULL, sync_token TEXT NOT NULL, scanned INTEGER);");
}

SyncCollection SyncState::collection(Database &db)
{
    Statement select(db, QStringLiteral("select account, collection, sync_token, scanned from tavi_sync_collection"));
    // With no row, the result has an empty account and no scanned value, so the next round reads
    // every week.
    if (!select.next())
        return {};
    return {QString::fromUtf8(select.bytes(0)), QString::fromUtf8(select.bytes(1)), QString::fromUtf8(select.bytes(2)),
            select.isNull(3) ? std::nullopt : std::optional(select.integer(3))};
}

void SyncState::setCollection(Database &db, const SyncCollection &collection)
{
    // Because id is always 1, this overwrites the single row rather than adding one.
    Statement upsert(db, QStringLiteral("insert or replace into tavi_sync_collection (id, account, collection, "
                                        "sync_token, scanned) values (1, ?1, ?2, ?3, ?4)"));
    upsert.bindText(1, collection.account);
    upsert.bindText(2, collection.collection);
    upsert.bindText(3, collection.syncToken);
    if (collection.scanned)
        upsert.bind(4, *collection.scanned);
    else
        upsert.bindNull(4);
    upsert.run();
}

std::map<DayRef, SyncedDay> SyncState::days(Database &db)
{
    Statement select(db, QStringLiteral("select slot, year_month, day, href, etag, base from tavi_sync_days"));
    std::map<DayRef, SyncedDay> days;
    while (select.next()) {
        const std::optional<WeekKey> week = WeekKey::fromStored(int(select.integer(0)), QString::fromUtf8(select.bytes(1)));
        const int day = int(select.integer(2));
        // Rows whose week cannot be rebuilt, or whose day falls outside 1..kDayBoxCount, are
        // dropped silently.
        if (!week || day < 1 || day > kDayBoxCount)
            continue;
        days[DayRef{*week, day}] = {QString::fromUtf8(select.bytes(3)), QString::fromUtf8(select.bytes(4)), select.bytes(5)};
    }
    return days;
}

void SyncState::setDay(Database &db, const DayRef &day, const SyncedDay &synced)
{
    Statement upsert(db, QStringLiteral("insert or replace into tavi_sync_days (slot, year_month, day, href, etag, base) "
                                        "values (?1, ?2, ?3, ?4, ?5, ?6)"));
    upsert.bind(1, std::int64_t(day.week.slot()));
    upsert.bindText(2, day.week.yearMonth());
    upsert.bind(3, std::int64_t(day.day));
    upsert.bindText(4, synced.href);
    upsert.bindText(5, synced.etag);
    upsert.bind(6, synced.base);
    upsert.run();
}

void SyncState::forget(Database &db)
{
    // Only the rows go, so the tables stay in place for the next round.
    db.exec("DELETE FROM tavi_sync_days; DELETE FROM tavi_sync_collection;");
}

void SyncState::carryOver(const QString &path, const QString &replaced)
{
    // ATTACH on a missing path would create an empty database.
    if (!QFileInfo::exists(replaced))
        return; // there was no database to replace (and ATTACH would make an empty one)
    Database db(path);
    db.exec("ATTACH DATABASE " + sqlQuoted(replaced).toUtf8() + " AS replaced");
    // Detaches on every return and throw after the attach.
    const auto detach = qScopeGuard([&db] { db.exec("DETACH DATABASE replaced"); });
    Statement synced(db, QStringLiteral("select count(*) from replaced.sqlite_master where name = 'tavi_sync_collection'"));
    if (!synced.next() || synced.integer(0) == 0)
        return;
    // Forgetting and copying share one transaction, so the restored copy's older state is either
    // fully replaced or left as it was.
    Transaction transaction(db);
    ensureTables(db);
    forget(db);
    // scanned is copied as NULL, so the next round reads every week, and restored days whose hash
    // differs from the carried base count as local edits.
    db.exec("INSERT INTO main.tavi_sync_days SELECT slot, year_month, day, href, etag, base FROM replaced.tavi_sync_days;"
            "INSERT INTO main.tavi_sync_collection SELECT id, account, collection, sync_token, NULL "
            "FROM replaced.tavi_sync_collection;");
    transaction.commit();
}

bool SyncState::isEmptyNote(const QByteArray &stored)
{
    // An empty day box still stores a few hundred bytes of RTF; one with text
    // and formatting beyond this size is never empty, and reading it costs.
    constexpr qsizetype kEmptyBoxAtMost = 2048;
    // An empty array counts as empty without parsing, and anything above 2048 bytes is never
    // parsed.
    return stored.isEmpty() || (stored.size() <= kEmptyBoxAtMost && DayNote(stored).plainText().isEmpty());
}

QByteArray SyncState::hashOf(const QByteArray &stored)
{
    // Every empty note hashes like the empty array, so an empty box matches the base of a day that
    // was never synced, which is hashOf({}).
    return QCryptographicHash::hash(isEmptyNote(stored) ? QByteArray() : stored, QCryptographicHash::Sha256);
}

} // namespace tavi
