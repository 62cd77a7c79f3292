#include "sync/SyncEngine.h"

#include "notes/NotesStore.h"
#include "notes/WeekHistory.h"
#include "platform/Clock.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>

#include <libical/ical.h>

#include <map>
#include <set>

namespace tavi {
namespace {

// The server's side of a day that changed there since the last round.
struct Remote {
    QString href;
    QString etag;
    QByteArray stored;
    bool gone = false;
    bool editedElsewhere = false;
    std::optional<QDateTime> modified;
};

Remote gone()
{
    Remote removed;
    removed.gone = true;
    return removed;
}

// The href as compared and kept: the path below the server, resolved against the collection.
QString pathOf(const QUrl &collection, const QString &href)
{
    return collection.resolved(QUrl(href)).path(QUrl::FullyEncoded);
}

// What this folder last agreed with the server about the day; a day never synced agreed on nothing.
SyncedDay baseOf(const std::map<DayRef, SyncedDay> &synced, const DayRef &day)
{
    const auto row = synced.find(day);
    return row != synced.end() ? row->second : SyncedDay{{}, {}, SyncState::hashOf({})};
}

std::int64_t lastWeekChange(Database &db)
{
    Statement select(db, QStringLiteral("select coalesce(max(serial), 0) from tavi_week_changes"));
    return select.next() ? select.integer(0) : 0;
}

bool succeeded(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

QString SyncEngine::calendarName()
{
    return QStringLiteral("Tavi周记事本");
}

// A day of this folder to send.
struct SyncEngine::Push {
    DayRef day;
    QByteArray stored;
    SyncedDay server; // what the server holds as far as this round knows
    QByteArray hash;
    QDateTime modified;
};

SyncEngine::SyncEngine(NotesStore &store, const Clock &clock) : store_(store), clock_(clock) {}

SyncEngine::~SyncEngine() = default;

SyncReport SyncEngine::runRound(const SyncAccount &account)
{
    if (!reader_) {
        auto reader = std::make_unique<NotesDatabase>();
        if (!reader->open(store_.paths().database))
            throw DatabaseError("cannot open the notes database for sync",
                                QCoreApplication::translate("tavi", "无法打开数据库文件 %1").arg(store_.paths().database));
        reader_ = std::move(reader);
        store_.runInTransaction([](Database &db) { SyncState::ensureTables(db); });
    }
    // libical keeps temporary strings in a ring per thread; a sync thread ends with it freed.
    const auto freeRing = qScopeGuard([] { icalmemory_free_ring(); });
    round_.start();
    DavClient client(account.user, account.password);
    client.setCancel(cancel_);
    SyncReport report;
    // A 412 means another client wrote first: its change is pulled and merged, and sent again.
    for (int pass = 0; pass < 3 && runPass(client, account, report); ++pass) {
    }
    return report;
}

// Sends days of this folder, several requests in flight; each batch
// acknowledged is recorded at once. Returns whether any came back 412 or 404:
// someone wrote or removed the entry first, so it is pulled and merged again.
bool SyncEngine::sendPushes(DavClient &client, const QUrl &collection, const std::vector<Push> &pushes, SyncReport &report)
{
    const QString collectionPath = collection.path(QUrl::FullyEncoded);
    bool again = false;
    constexpr std::size_t kBatch = 24;
    for (std::size_t start = 0; start < pushes.size(); start += kBatch) {
        const std::size_t end = std::min(pushes.size(), start + kBatch);
        std::vector<DavClient::Request> requests;
        std::vector<std::size_t> sent;
        std::vector<std::pair<DayRef, SyncedDay>> rows;
        for (std::size_t i = start; i < end; ++i) {
            const Push &push = pushes[i];
            const bool empty = SyncState::isEmptyNote(push.stored);
            if (empty && push.server.href.isEmpty()) {
                rows.emplace_back(push.day, SyncedDay{{}, {}, push.hash}); // nothing there to delete
                continue;
            }
            const QString path = push.server.href.isEmpty()
                ? collectionPath + (collectionPath.endsWith(u'/') ? QString() : QStringLiteral("/"))
                    + JournalEntry::uidOf(push.day) + QStringLiteral(".ics")
                : push.server.href;
            DavClient::Request request{empty ? "DELETE" : "PUT", collection.resolved(QUrl(path)), {}, {}};
            if (!empty) {
                request.body = JournalEntry::write(push.day, push.stored, push.modified);
                request.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "text/calendar; charset=utf-8"));
            }
            if (push.server.href.isEmpty())
                request.headers.append(std::pair<QByteArray, QByteArray>("If-None-Match", "*"));
            else if (!push.server.etag.isEmpty())
                request.headers.append(std::pair<QByteArray, QByteArray>("If-Match", push.server.etag.toUtf8()));
            requests.push_back(std::move(request));
            sent.push_back(i);
        }
        const std::vector<DavClient::Reply> replies = client.sendAll(requests);
        std::optional<int> failed;
        for (std::size_t r = 0; r < replies.size(); ++r) {
            const Push &push = pushes[sent[r]];
            const DavClient::Reply &reply = replies[r];
            const bool deleting = requests[r].verb == "DELETE";
            if (succeeded(reply.status) || (deleting && reply.status == 404)) {
                rows.emplace_back(push.day, deleting ? SyncedDay{{}, {}, push.hash}
                                                     : SyncedDay{requests[r].url.path(QUrl::FullyEncoded), reply.etag, push.hash});
                if (deleting) {
                    ++report.deletedOnServer;
                    report.lines.append(QStringLiteral("删除 %1").arg(JournalEntry::summaryOf(push.day)));
                } else {
                    ++report.uploaded;
                    report.lines.append(QStringLiteral("上传 %1").arg(JournalEntry::summaryOf(push.day)));
                }
            } else if (reply.status == 412 || reply.status == 404) {
                again = true; // someone wrote or removed it first: pulled and merged in the next pass
            } else if (!failed) {
                failed = reply.status;
            }
        }
        if (!rows.empty()) {
            store_.runInTransaction([rows](Database &db) {
                for (const auto &[ref, row] : rows)
                    SyncState::setDay(db, ref, row);
            });
            if (!report.firstAcknowledgedMs)
                report.firstAcknowledgedMs = double(round_.nsecsElapsed()) / 1e6;
        }
        if (failed)
            DavClient::failOn(*failed, QCoreApplication::translate("tavi", "保存日历条目"));
        if (progress_ && pushes.size() > kBatch)
            progress_(int(end), int(pushes.size()));
    }
    return again;
}

// The days changed here since the last round whose server side this folder
// knows: sent before the server's changes are asked for, so an edit is
// acknowledged without waiting for the server to list its calendar. Each goes
// with the ETag last agreed on; if the server changed the day meanwhile it
// answers 412 and the day is merged after the pull.
std::vector<SyncEngine::Push> SyncEngine::changedOnlyHere(const SyncCollection &state,
                                                          const std::map<DayRef, SyncedDay> &synced)
{
    std::vector<Push> pushes;
    if (!state.scanned)
        return pushes; // the first round: everything is merged after the pull
    std::set<WeekKey> weeks;
    for (const auto &[serial, week] : weeksChangedAfter(reader_->database(), *state.scanned))
        weeks.insert(week);
    for (const WeekKey &week : weeks) {
        const WeekMemos local = reader_->readWeek(week).value_or(WeekMemos{});
        for (int day = 1; day <= kDayBoxCount; ++day) {
            const DayRef ref{week, day};
            const SyncedDay base = baseOf(synced, ref);
            const QByteArray localHash = SyncState::hashOf(local[day - 1]);
            // Without an ETag a write could not be refused: such a day waits for the pull.
            if (localHash != base.base && (base.href.isEmpty() || !base.etag.isEmpty()))
                pushes.push_back({ref, local[day - 1], base, localHash, writtenAt(ref)});
        }
    }
    return pushes;
}

// When this folder last wrote the day: the day's own time, else its week's
// (days written before days had times), else now.
QDateTime SyncEngine::writtenAt(const DayRef &day)
{
    std::optional<std::int64_t> at = dayStoredAt(*reader_, day.week, day.day);
    if (!at)
        at = weekStoredAt(*reader_, day.week);
    return at ? QDateTime::fromSecsSinceEpoch(*at) : clock_.now();
}

bool SyncEngine::runPass(DavClient &client, const SyncAccount &account, SyncReport &report)
{
    Database &db = reader_->database();
    const QString accountText = account.url.toString();
    SyncCollection state = SyncState::collection(db);
    const SyncCollection before = state;
    if (state.account != accountText) {
        store_.runInTransaction([](Database &db) { SyncState::forget(db); });
        state = {accountText, {}, {}, std::nullopt};
    }
    const QUrl collection =
        state.collection.isEmpty() ? client.findCollection(account.url, calendarName()) : QUrl(state.collection);
    state.collection = collection.toString();
    std::map<DayRef, SyncedDay> synced = SyncState::days(db);
    if (const std::vector<Push> early = changedOnlyHere(state, synced); !early.empty()) {
        sendPushes(client, collection, early, report);
        synced = SyncState::days(db); // what those days agreed on now
    }
    std::map<QString, DayRef> byHref;
    for (const auto &[day, row] : synced) {
        if (!row.href.isEmpty())
            byHref.emplace(row.href, day);
    }

    // What changed on the server.
    std::optional<Multistatus> changes;
    QString token = state.syncToken;
    try {
        changes = client.changesSince(collection, token);
        if (!changes && !token.isEmpty()) {
            // A token the server forgot (Radicale's last 30 days): everything again, with a new token.
            token.clear();
            changes = client.changesSince(collection, token);
        }
    } catch (const SyncFailure &failure) {
        if (failure.status() != 404 || before.collection.isEmpty() || state.account != before.account)
            throw;
        // The calendar was removed on the server: it is found or made again and every day sent anew.
        store_.runInTransaction([](Database &db) { SyncState::forget(db); });
        return true;
    }
    const bool listedAll = !changes || token.isEmpty(); // changes from no token list every entry
    const Multistatus listing = changes ? std::move(*changes) : client.listEtags(collection);
    std::map<DayRef, Remote> remote;
    std::set<QString> listed;
    QStringList toFetch;
    const QString collectionPath = collection.path(QUrl::FullyEncoded);
    for (const DavResource &resource : listing.resources) {
        const QString path = pathOf(collection, resource.href);
        const auto known = byHref.find(path);
        if (resource.status == 404) {
            if (known != byHref.end())
                remote[known->second] = gone();
            continue;
        }
        if (resource.isCalendar || path == collectionPath || !path.endsWith(QLatin1String(".ics")))
            continue;
        listed.insert(path);
        if (known != byHref.end() && !resource.etag.isEmpty() && synced.at(known->second).etag == resource.etag)
            continue; // what this folder last agreed with the server
        toFetch.append(path);
    }
    if (listedAll) {
        for (const auto &[path, day] : byHref) {
            if (!listed.contains(path))
                remote[day] = gone();
        }
    }
    for (const DavResource &entry : client.fetch(collection, toFetch)) {
        const QString path = pathOf(collection, entry.href);
        if (entry.status == 404) {
            if (const auto known = byHref.find(path); known != byHref.end())
                remote[known->second] = gone();
            continue;
        }
        auto read = JournalEntry::read(entry.calendarData);
        if (auto *entryRead = std::get_if<JournalEntry::Read>(&read)) {
            remote[entryRead->day] =
                Remote{path, entry.etag, entryRead->stored, false, entryRead->editedElsewhere, entryRead->modified};
        } else if (std::get<QString>(read) != JournalEntry::notOurs()) {
            ++report.unreadable;
        }
    }

    // What changed here.
    std::set<WeekKey> weeks;
    std::int64_t lastChange = state.scanned.value_or(0);
    if (!state.scanned) {
        weeks = storedWeeks(db);
        // A week the server holds that this folder lacks (a restored copy older than it) is compared too.
        for (const auto &[day, row] : synced)
            weeks.insert(day.week);
        lastChange = lastWeekChange(db);
    } else {
        for (const auto &[serial, week] : weeksChangedAfter(db, *state.scanned)) {
            weeks.insert(week);
            lastChange = std::max(lastChange, serial);
        }
    }
    for (const auto &[day, entry] : remote)
        weeks.insert(day.week);

    const QDateTime now = clock_.now();
    std::vector<Push> pushes;
    bool yielded = false;
    for (const WeekKey &week : weeks) {
        const WeekMemos local = reader_->readWeek(week).value_or(WeekMemos{});
        WeekMemos merged = local;
        std::vector<std::pair<WeekMemos, VersionMark>> keep;
        std::vector<std::pair<DayRef, SyncedDay>> rows;
        for (int day = 1; day <= kDayBoxCount; ++day) {
            const DayRef ref{week, day};
            const QByteArray &mine = local[day - 1];
            const QDateTime localTime = writtenAt(ref);
            const SyncedDay base = baseOf(synced, ref);
            const QByteArray localHash = SyncState::hashOf(mine);
            const bool localChanged = localHash != base.base;
            const auto there = remote.find(ref);
            if (there == remote.end()) {
                if (localChanged)
                    pushes.push_back({ref, mine, base, localHash, localTime});
                continue;
            }
            const Remote &theirs = there->second;
            const QByteArray remoteHash = SyncState::hashOf(theirs.stored);
            const SyncedDay server{theirs.gone ? QString() : theirs.href, theirs.gone ? QString() : theirs.etag, remoteHash};
            if (remoteHash == base.base) { // only the ETag moved
                if (localChanged)
                    pushes.push_back({ref, mine, {server.href, server.etag, base.base}, localHash, localTime});
                else
                    rows.emplace_back(ref, server);
                continue;
            }
            if (!localChanged || localHash == remoteHash) {
                if (localHash != remoteHash) {
                    // Another program's edit lost the formatting: the state before is kept.
                    if (theirs.editedElsewhere && !SyncState::isEmptyNote(mine))
                        keep.emplace_back(local, VersionMark::ReplacedBySync);
                    merged[day - 1] = theirs.stored;
                    ++report.downloaded;
                    report.lines.append(QStringLiteral("下载 %1").arg(JournalEntry::summaryOf(ref)));
                }
                rows.emplace_back(ref, server);
                continue;
            }
            if (theirs.gone) {
                // Removed there, written here: the writing is kept and sent again.
                pushes.push_back({ref, mine, server, localHash, localTime});
                continue;
            }
            // Both sides changed the day: the newer change wins, the other is kept as a version.
            ++report.conflicts;
            report.lines.append(QStringLiteral("冲突 %1（另一方保存为历史版本）").arg(JournalEntry::summaryOf(ref)));
            const QDateTime remoteTime = theirs.modified.value_or(now);
            if (remoteTime > localTime) {
                keep.emplace_back(local, VersionMark::SyncConflict);
                merged[day - 1] = theirs.stored;
                rows.emplace_back(ref, server);
            } else {
                WeekMemos other = local;
                other[day - 1] = theirs.stored;
                keep.emplace_back(other, VersionMark::SyncConflict);
                pushes.push_back({ref, mine, server, localHash, localTime});
            }
        }
        if (merged == local && keep.empty() && rows.empty())
            continue;
        const DayMask written = store_.storeMerged(
            {week, local, merged, keep, [rows](Database &db, const DayMask &written) {
                 for (const auto &[ref, row] : rows) {
                     if (written[ref.day - 1])
                         SyncState::setDay(db, ref, row);
                 }
             }});
        for (const auto &[ref, row] : rows)
            yielded = yielded || !written[ref.day - 1];
    }

    const bool again = sendPushes(client, collection, pushes, report);

    // A day the writer held back (typed into meanwhile) is looked at again from the same token.
    if (!yielded && !listing.syncToken.isEmpty())
        state.syncToken = listing.syncToken;
    if (!again)
        state.scanned = lastChange;
    if (state.account != before.account || state.collection != before.collection || state.syncToken != before.syncToken
        || state.scanned != before.scanned)
        store_.runInTransaction([state](Database &db) { SyncState::setCollection(db, state); });
    return again;
}

} // namespace tavi
