/*
 * Reads and writes the week history in the notes database: kept versions, each week's and each
 * day's write time, and a log of weeks written, ordered by serial. ensureHistoryTables must have
 * run on the database first; every other function assumes the tables and the mark column exist.
 * keepVersion writes version rows and versionFrom reads them back. Both rely on the memo columns
 * following in kMemoColumns order. pruneVersions thins the versions by when they were replaced.
 */
#include "notes/WeekHistory.h"

#include "storage/Database.h"

namespace tavi {
namespace {

// Seconds in a day, since stored times are in seconds; pruning ages are whole multiples of it.
constexpr std::int64_t kDay = 24 * 60 * 60;

// Each column gets a leading ", " so the list can follow a fixed column list directly. Example:
// for columns A and B the result is ", A, B".
QString memoColumnList()
{
    QString columns;
    for (const char *column : kMemoColumns)
        columns += QStringLiteral(", ") + QLatin1String(column);
    return columns;
}

// Result columns 0..5 of every version select. The memo columns are appended after mark, so
// versionFrom reads memos from index 6 on.
const QString kVersionColumns = QStringLiteral("select id, slot, year_month, stored_at, replaced_at, mark");

// Gives nothing when the stored slot and year_month make no WeekKey, so callers skip the row
// instead of failing. A NULL mark reads as VersionMark::None.
std::optional<WeekVersion> versionFrom(Statement &select)
{
    const std::optional<WeekKey> week = WeekKey::fromStored(int(select.integer(1)), QString::fromUtf8(select.bytes(2)));
    if (!week)
        return std::nullopt;
    WeekVersion version{select.integer(0), *week, select.integer(3), select.integer(4), {},
                        select.isNull(5) ? VersionMark::None : VersionMark(select.integer(5))};
    // The memos start empty in the initializer above and are filled here, in the same column order
    // that keepVersion binds.
    for (int day = 0; day < kDayBoxCount; ++day)
        version.memos[day] = select.bytes(6 + day);
    return version;
}

} // namespace

void ensureHistoryTables(Database &db)
{
    // Can run on every open, because IF NOT EXISTS leaves existing tables and rows as they are.
    // mark is not in this CREATE; the check below adds it, so new and old databases end up alike.
    db.exec("CREATE TABLE IF NOT EXISTS tavi_history (id INTEGER PRIMARY KEY, slot INTEGER NOT NULL, "
            "year_month TEXT NOT NULL, stored_at INTEGER NOT NULL, replaced_at INTEGER NOT NULL, "
            "MondayCon BLOB, TuesdayCon BLOB, WednesdayCon BLOB, ThursdayCon BLOB, FridayCon BLOB, SaturdayCon BLOB);"
            "CREATE INDEX IF NOT EXISTS tavi_history_week ON tavi_history (slot, year_month, stored_at);"
            "CREATE TABLE IF NOT EXISTS tavi_week_times (slot INTEGER NOT NULL, year_month TEXT NOT NULL, "
            "stored_at INTEGER NOT NULL, PRIMARY KEY (slot, year_month));"
            // Each day's own, so that sync tells the newer of two edits of one day by the day, not its week.
            "CREATE TABLE IF NOT EXISTS tavi_day_times (slot INTEGER NOT NULL, year_month TEXT NOT NULL, "
            "day INTEGER NOT NULL, stored_at INTEGER NOT NULL, PRIMARY KEY (slot, year_month, day));"
            // Every write of a week moves it to the end, so sync reads only the weeks written since its last round.
            "CREATE TABLE IF NOT EXISTS tavi_week_changes (serial INTEGER PRIMARY KEY AUTOINCREMENT, "
            "slot INTEGER NOT NULL, year_month TEXT NOT NULL, UNIQUE (slot, year_month));");
    // Databases from before sync have versions without a mark.
    bool hasMark = false;
    // table_info gives one row per column, with the name in result column 1.
    Statement columns(db, QStringLiteral("PRAGMA table_info(tavi_history)"));
    while (columns.next())
        hasMark = hasMark || columns.bytes(1) == "mark";
    // The added column is nullable, so existing rows hold NULL and read back as None.
    if (!hasMark)
        db.exec("ALTER TABLE tavi_history ADD COLUMN mark INTEGER");
}

void noteWeekChanged(Database &db, const WeekKey &week)
{
    // Because (slot, year_month) is unique, "insert or replace" deletes the week's old row and
    // inserts a new one with a fresh AUTOINCREMENT serial. Each week therefore appears at most
    // once, at its latest write. AUTOINCREMENT never reuses serials, so a serial a reader saved
    // still marks its place.
    Statement replace(db, QStringLiteral("insert or replace into tavi_week_changes (slot, year_month) values (?1, ?2)"));
    replace.bind(1, std::int64_t(week.slot()));
    replace.bindText(2, week.yearMonth());
    replace.run();
}

std::vector<std::pair<std::int64_t, WeekKey>> weeksChangedAfter(Database &db, std::int64_t serial)
{
    // The > comparison excludes the given serial itself, so passing the last serial read returns
    // only later writes.
    Statement select(db, QStringLiteral("select serial, slot, year_month from tavi_week_changes where serial > ?1 "
                                        "order by serial"));
    select.bind(1, serial);
    std::vector<std::pair<std::int64_t, WeekKey>> weeks;
    while (select.next()) {
        // Rows that make no WeekKey are left out, serial included.
        if (const auto week = WeekKey::fromStored(int(select.integer(1)), QString::fromUtf8(select.bytes(2))))
            weeks.emplace_back(select.integer(0), *week);
    }
    return weeks;
}

std::optional<std::int64_t> weekStoredAt(NotesDatabase &notes, const WeekKey &week)
{
    const auto select =
        notes.prepared(QStringLiteral("select stored_at from tavi_week_times where slot = ?1 and year_month = ?2"));
    select->bind(1, std::int64_t(week.slot()));
    select->bindText(2, week.yearMonth());
    // No row means the time is unknown. This is distinct from a stored time of 0.
    if (!select->next())
        return std::nullopt;
    return select->integer(0);
}

void setWeekStoredAt(NotesDatabase &notes, const WeekKey &week, std::int64_t at)
{
    // Upsert on the primary key: each week has at most one row, and every write overwrites its
    // time.
    const auto upsert =
        notes.prepared(QStringLiteral("insert into tavi_week_times (slot, year_month, stored_at) values (?1, ?2, ?3) "
                                      "on conflict (slot, year_month) do update set stored_at = excluded.stored_at"));
    upsert->bind(1, std::int64_t(week.slot()));
    upsert->bindText(2, week.yearMonth());
    upsert->bind(3, at);
    upsert->run();
}

std::optional<std::int64_t> dayStoredAt(NotesDatabase &notes, const WeekKey &week, int day)
{
    const auto select = notes.prepared(
        QStringLiteral("select stored_at from tavi_day_times where slot = ?1 and year_month = ?2 and day = ?3"));
    select->bind(1, std::int64_t(week.slot()));
    select->bindText(2, week.yearMonth());
    select->bind(3, std::int64_t(day));
    if (!select->next())
        return std::nullopt;
    return select->integer(0);
}

void setDayStoredAt(NotesDatabase &notes, const WeekKey &week, int day, std::int64_t at)
{
    // day is bound as given, with no range check.
    const auto upsert = notes.prepared(
        QStringLiteral("insert into tavi_day_times (slot, year_month, day, stored_at) values (?1, ?2, ?3, ?4) "
                       "on conflict (slot, year_month, day) do update set stored_at = excluded.stored_at"));
    upsert->bind(1, std::int64_t(week.slot()));
    upsert->bindText(2, week.yearMonth());
    upsert->bind(3, std::int64_t(day));
    upsert->bind(4, at);
    upsert->run();
}

void keepVersion(Database &db, const WeekKey &week, const WeekMemos &memos, std::int64_t storedAt, std::int64_t now,
                 VersionMark mark)
{
    // ?1 slot, ?2 year_month, ?3 stored_at, ?4 replaced_at, ?5..?10 the memos in kMemoColumns
    // order, ?11 mark.
    Statement insert(db, QStringLiteral("insert into tavi_history (slot, year_month, stored_at, replaced_at")
                             + memoColumnList()
                             + QStringLiteral(", mark) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
    insert.bind(1, std::int64_t(week.slot()));
    insert.bindText(2, week.yearMonth());
    insert.bind(3, storedAt);
    insert.bind(4, now);
    for (int day = 0; day < kDayBoxCount; ++day)
        insert.bind(5 + day, memos[day]);
    // None is stored as NULL, the same as in rows older than the mark column, so both read back
    // alike.
    if (mark == VersionMark::None)
        insert.bindNull(11);
    else
        insert.bind(11, std::int64_t(mark));
    insert.run();
}

std::vector<WeekVersion> weekVersions(Database &db, const WeekKey &week)
{
    // Newest write first. id breaks ties between versions stored in the same second, putting the
    // later insert first.
    Statement select(db, kVersionColumns + memoColumnList()
                             + QStringLiteral(" from tavi_history where slot = ?1 and year_month = ?2 "
                                              "order by stored_at desc, id desc"));
    select.bind(1, std::int64_t(week.slot()));
    select.bindText(2, week.yearMonth());
    std::vector<WeekVersion> versions;
    while (select.next()) {
        if (std::optional<WeekVersion> version = versionFrom(select))
            versions.push_back(std::move(*version));
    }
    return versions;
}

std::optional<WeekVersion> weekVersion(Database &db, std::int64_t id)
{
    // Nothing both when no row has the id and when its row names no valid week.
    Statement select(db, kVersionColumns + memoColumnList() + QStringLiteral(" from tavi_history where id = ?1"));
    select.bind(1, id);
    if (!select.next())
        return std::nullopt;
    return versionFrom(select);
}

void pruneVersions(Database &db, std::int64_t now)
{
    Statement old(db, QStringLiteral("delete from tavi_history where replaced_at < ?1"));
    // The first pass deletes every row replaced more than 90 days ago, so the thinning pass only
    // sees younger rows. Example: with now at day 100, the cutoff is day 10, and a row replaced on
    // day 9 goes.
    old.bind(1, now - 90 * kDay);
    old.run();
    // Replaced over a week ago: the last one replaced on each day stays, for each week.
    Statement thin(db, QStringLiteral(
                           "delete from tavi_history where replaced_at < ?1 and id not in ("
                           " select id from (select id, row_number() over (partition by slot, year_month,"
                           " date(replaced_at, 'unixepoch', 'localtime') order by replaced_at desc, id desc) as n"
                           " from tavi_history where replaced_at < ?1) where n = 1)"));
    // Rows replaced more than 7 days ago are grouped by week and by the local calendar day of
    // replacement; only the latest replaced_at (then highest id) in each group survives. The inner
    // query uses the same cutoff. Example: versions replaced at 09:00, 12:00 and 18:00 on one day
    // ten days ago leave only the 18:00 one.
    thin.bind(1, now - 7 * kDay);
    thin.run();
}

} // namespace tavi
