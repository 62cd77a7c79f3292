/*
 * Names the notes database's tables and columns, builds the SQL run on a week's row, and keeps the
 * one connection that loads and saves weeks. Each slot 1 to 5 has its own table, with a row per
 * month key in YearMonthStr and six memo columns. open checks the file and its five tables and,
 * when writable, adds the history tables and one key index per table; readWeek and writeWeek then
 * run statements prepared once and cached by their SQL text. writeWeek finds the month's first
 * row, inserting one when there is none, and updates that row alone by rowid, so further rows
 * under the same key stay as they are.
 */
#include "notes/NotesDatabase.h"

#include "notes/DayNote.h"
#include "notes/NotesSchema.h"
#include "notes/WeekHistory.h"

#include <QFileInfo>

namespace tavi {

// Index n is day box n: Monday at 0, Saturday-with-Sunday at 5.
const std::array<const char *, kDayBoxCount> kMemoColumns = {
    "MondayCon", "TuesdayCon", "WednesdayCon", "ThursdayCon", "FridayCon", "SaturdayCon",
};

QString weekTableName(int slot)
{
    if (slot < 1 || slot > 5)
        return {};
    // Slot 1 gives "tb_A" and slot 5 gives "tb_E".
    return QStringLiteral("tb_") + QChar(u'A' + (slot - 1));
}

// O'Neil becomes 'O''Neil'.
QString sqlQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString loadSelectSql(const WeekKey &week)
{
    return QStringLiteral(" select * from ") + week.tableName() + QStringLiteral(" where YearMonthStr = ")
        + sqlQuoted(week.yearMonth());
}

// Differs from the load select only in its spaces; the cache is keyed by text, so the two are
// prepared as separate statements.
QString saveSelectSql(const WeekKey &week)
{
    return QStringLiteral(" select * from  ") + u' ' + week.tableName() + u' '
        + QStringLiteral(" where YearMonthStr = ") + sqlQuoted(week.yearMonth());
}

QString insertSql(const WeekKey &week)
{
    return QStringLiteral("insert into  ") + week.tableName() + QStringLiteral(" (YearMonthStr) Values(")
        + sqlQuoted(week.yearMonth()) + u')';
}

std::set<WeekKey> storedWeeks(Database &db)
{
    std::set<WeekKey> weeks;
    for (int slot = 1; slot <= WeekKey::kSlots; ++slot) {
        Statement select(db, QStringLiteral("select YearMonthStr from %1").arg(weekTableName(slot)));
        while (select.next()) {
            // Keys are read as UTF-8, and those fromStored rejects are skipped.
            if (const auto week = WeekKey::fromStored(slot, QString::fromUtf8(select.bytes(0))))
                weeks.insert(*week);
        }
    }
    return weeks;
}

void createNotesDatabase(const QString &path)
{
    Database db(path, Database::Open::CreateNew);
    db.exec(notesSchemaSql());
}

bool NotesDatabase::open(const QString &databasePath)
{
    // Statements go first: they belong to the connection and must not outlive it.
    statements_.clear();
    db_.reset();
    identityColumns_.clear();
    // SQLite would make an empty file a database of its own.
    if (QFileInfo(databasePath).size() == 0)
        return false;
    try {
        auto db = std::make_unique<Database>(databasePath);
        // Without its week tables every load and save would fail without a word.
        QString names;
        // Names are lowered on both sides, so a table called TB_a still counts.
        for (int slot = 1; slot <= 5; ++slot)
            names += (slot > 1 ? QStringLiteral(", ") : QString()) + sqlQuoted(weekTableName(slot).toLower());
        Statement tables(*db, QStringLiteral("select count(*) from sqlite_master where type = 'table'")
                                  + QStringLiteral(" and lower(name) in (") + names + u')');
        // Exactly five must match, one per slot.
        if (!tables.next() || tables.integer(0) != 5)
            return false;
        if (!db->isReadOnly()) {
            ensureHistoryTables(*db); // an older or imported database gets them here
            // A week is found by its key: without an index every load and save
            // reads the whole slot's table, which grows with the years of notes.
            // Made once: asking first keeps every later start from taking the write lock.
            Statement made(*db, QStringLiteral("select count(*) from sqlite_master where type = 'index'"
                                               " and name like 'tavi_key_tb__'"));
            // IF NOT EXISTS makes a partial set safe to complete: only the missing indexes are
            // made.
            if (!made.next() || made.integer(0) != 5) {
                for (int slot = 1; slot <= 5; ++slot)
                    db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tavi_key_%1 ON %1 (YearMonthStr)")
                                 .arg(weekTableName(slot))
                                 .toUtf8()
                                 .constData());
            }
        }
        // Only a database that passed every check is kept; on any failure db_ stays empty and
        // isOpen is false.
        db_ = std::move(db);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

NotesDatabase::CachedStatement NotesDatabase::prepared(const QString &sql)
{
    // Keys change with the month: a long session must not keep them all.
    constexpr std::size_t kMostStatements = 64;
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        // The whole cache is dropped at once, not its oldest entry.
        if (statements_.size() >= kMostStatements)
            statements_.clear();
        found = statements_.emplace(sql, std::make_unique<Statement>(*db_, sql)).first;
    }
    // The wrapper resets the statement when it goes, so the next call with the same SQL starts at
    // the first row.
    return CachedStatement(*found->second);
}

std::optional<WeekMemos> NotesDatabase::readWeek(const WeekKey &week)
{
    db_->checkNotMoved();
    const CachedStatement select = prepared(loadSelectSql(week));
    if (!select->next())
        return std::nullopt;
    WeekMemos memos;
    for (int day = 0; day < kDayBoxCount; ++day) {
        // Found by name, since "select *" gives the table's own column order; a missing memo
        // column throws.
        const int column = select->columnIndex(kMemoColumns[day]);
        if (column < 0)
            throw DatabaseError(std::string("no column ") + kMemoColumns[day]);
        memos[day] = select->bytes(column);
    }
    return memos;
}

int NotesDatabase::identityColumn(const QString &table)
{
    auto found = identityColumns_.find(table);
    // Known tables are answered from the cache, -1 included, so table_info runs once per table per
    // open.
    if (found != identityColumns_.end())
        return found->second;
    // A column declared INTEGER PRIMARY KEY is the row's identity (SQLite's rowid).
    int column = -1;
    int primaryKeys = 0;
    QString name;
    Statement info(*db_, QStringLiteral("PRAGMA table_info(") + sqlQuoted(table) + u')');
    const int nameColumn = info.columnIndex("name"), typeColumn = info.columnIndex("type"),
              pkColumn = info.columnIndex("pk");
    while (info.next()) {
        if (info.integer(pkColumn) > 0) {
            ++primaryKeys;
            if (QString::fromUtf8(info.bytes(typeColumn)).compare(u"INTEGER", Qt::CaseInsensitive) == 0)
                name = QString::fromUtf8(info.bytes(nameColumn));
        }
    }
    // Only a single-column key declared INTEGER, in any case, counts: a composite key, or one
    // declared INT, gives -1.
    if (primaryKeys == 1 && !name.isEmpty()) {
        // limit 0 reads no rows; it only gives the column's position in "select *".
        Statement probe(*db_, QStringLiteral("select * from ") + table + QStringLiteral(" limit 0"));
        column = probe.columnIndex(name.toUtf8().constData());
    }
    identityColumns_[table] = column;
    return column;
}

void NotesDatabase::writeWeek(const WeekKey &week, const WeekMemos &memos)
{
    db_->checkNotMoved();
    const QString table = week.tableName();
    auto firstRowId = [&]() -> std::optional<std::int64_t> {
        const CachedStatement select = prepared(saveSelectSql(week));
        if (!select->next())
            return std::nullopt;
        const int identity = identityColumn(table);
        if (identity >= 0)
            return select->integer(identity);
        // No identity column: the same scan, asked for its rowid, meets the same first row.
        Statement rowid(*db_, QStringLiteral("select rowid from ") + table
                                     + QStringLiteral(" where YearMonthStr = ") + sqlQuoted(week.yearMonth()));
        if (!rowid.next())
            return std::nullopt;
        return rowid.integer(0);
    };

    std::optional<std::int64_t> row = firstRowId();
    if (!row) {
        // After the insert the select runs again; if it still finds no row, nothing is written and
        // no error is raised.
        Statement(*db_, insertSql(week)).run();
        row = firstRowId();
        if (!row)
            return;
    }
    // The text is the same on every call, so after the first save the update comes from the cache.
    QString update = QStringLiteral("update ") + table + QStringLiteral(" set ");
    for (int day = 0; day < kDayBoxCount; ++day)
        update += QString::fromLatin1(kMemoColumns[day]) + QStringLiteral(" = ?") + QString::number(day + 1)
            + (day + 1 < kDayBoxCount ? QStringLiteral(", ") : QString());
    update += QStringLiteral(" where rowid = ?7");
    const CachedStatement post = prepared(update);
    for (int day = 0; day < kDayBoxCount; ++day)
        post->bind(day + 1, memos[day]);
    post->bind(7, *row);
    post->run();
}

bool NotesDatabase::holdsNotes()
{
    for (int slot = 1; slot <= 5; ++slot) {
        QString columns;
        for (const char *column : kMemoColumns)
            columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(column);
        Statement select(*db_, QStringLiteral("select ") + columns + QStringLiteral(" from ") + weekTableName(slot));
        while (select.next()) {
            for (int day = 0; day < kDayBoxCount; ++day) {
                // A box of spaces or empty paragraphs reads as empty; the scan stops at the first
                // day with text.
                if (!DayNote(select.bytes(day)).document().plainText().trimmed().isEmpty())
                    return true;
            }
        }
    }
    return false;
}

} // namespace tavi
