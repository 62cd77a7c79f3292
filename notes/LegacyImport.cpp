/*
 * Reads the five week tables out of an Access dump and writes them into the notes database.
 * legacyNotes finds each table that weekTableName names for slots 1 to 5, with its key column and
 * six memo columns, and turns each row's Jet text into GBK bytes; any missing table, wrong column
 * type, short row or undecodable value throws ImportError. importLegacyNotes then works inside one
 * transaction: it lists the keys the database already holds as conflicts, and without replace any
 * conflict returns before the commit. With replace, those rows are kept as versions where possible
 * and deleted, then every row is inserted, noted for sync and the search index rebuilt.
 */
#include "notes/LegacyImport.h"

#include "formats/ParseError.h"
#include "formats/TextCodec.h"
#include "notes/NotesSearch.h"
#include "notes/WeekHistory.h"
#include "storage/Transaction.h"

#include <set>
#include <utility>

namespace tavi {
namespace {

// Slots 1 to 5, tb_A to tb_E: every one of them must be in the dump, or legacyNotes throws.
constexpr int kSlotCount = 5;

// The tables are named by weekTableName: the slot's letter last.
int slotOfTable(const QString &name)
{
    // A table whose last letter slotOfLetter does not know gives slot 0, under which
    // WeekKey::fromStored is asked, so its rows get no version and no sync note.
    return WeekKey::slotOfLetter(name.right(1)).value_or(0);
}

// Table names match in any case; the first match wins.
const AccessTable &findTable(const AccessDump &dump, const QString &name)
{
    for (const AccessTable &table : dump.tables)
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    throw ImportError(QStringLiteral("the file has no table %1").arg(name).toStdString());
}

// Gives the column's index into each row's values. Names match in any case, and only a text or
// memo column is accepted, so a key or memo stored as a number stops the import.
int findColumn(const AccessTable &table, const char *name)
{
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        const int type = table.columns[c].type;
        if (type != kAccessTextType && type != kAccessMemoType)
            throw ImportError(QStringLiteral("column %1 of table %2 does not hold text").arg(name, table.name).toStdString());
        return int(c);
    }
    throw ImportError(QStringLiteral("table %1 has no column %2").arg(table.name, name).toStdString());
}

// A NULL value stays nothing, which is distinct from an empty text. A decoding failure becomes
// ImportError naming the place, e.g. "table tb_A, row 3: " followed by the parser's message.
std::optional<QString> decoded(const std::optional<QByteArray> &stored, const QString &where)
{
    if (!stored)
        return std::nullopt;
    try {
        return decodeJetText(*stored);
    } catch (const ParseError &error) {
        throw ImportError(QStringLiteral("%1: %2").arg(where, QString::fromUtf8(error.what())).toStdString());
    }
}

} // namespace

std::vector<LegacyTable> legacyNotes(const AccessDump &dump)
{
    std::vector<LegacyTable> tables;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const QString name = weekTableName(slot);
        const AccessTable &source = findTable(dump, name);
        const int keyColumn = findColumn(source, "YearMonthStr");
        // In the order of kMemoColumns, so index 0 is Monday's column.
        std::array<int, kDayBoxCount> memoColumns{};
        for (int day = 0; day < kDayBoxCount; ++day)
            memoColumns[size_t(day)] = findColumn(source, kMemoColumns[size_t(day)]);

        LegacyTable table{name, {}};
        for (size_t r = 0; r < source.rows.size(); ++r) {
            const auto &row = source.rows[r];
            // Rows are counted from 1 in messages.
            const QString where = QStringLiteral("table %1, row %2").arg(name).arg(r + 1);
            // Checked before any value is indexed, so a short row cannot be read past its end.
            if (row.size() != source.columns.size())
                throw ImportError(QStringLiteral("%1 has the wrong number of values").arg(where).toStdString());
            LegacyRow legacy;
            legacy.key = decoded(row[size_t(keyColumn)], where);
            for (int day = 0; day < kDayBoxCount; ++day) {
                const auto text = decoded(row[size_t(memoColumns[size_t(day)])], where);
                // A NULL memo is left unset, so the insert below writes NULL rather than an empty
                // text.
                if (text)
                    legacy.memos[size_t(day)] = encodeGbk(*text);
            }
            table.rows.push_back(std::move(legacy));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

ImportReport importLegacyNotes(Database &db, const std::vector<LegacyTable> &tables, bool replace,
                               std::int64_t now)
{
    ImportReport report;
    ensureHistoryTables(db);
    // Every write below happens under this transaction; returning before commit leaves nothing
    // committed.
    Transaction transaction(db);
    {
        for (const LegacyTable &table : tables) {
            // "is" rather than "=" so a NULL key finds the rows whose key is NULL too.
            Statement existing(db, QStringLiteral("select 1 from %1 where YearMonthStr is ?1 limit 1").arg(table.name));
            // Each key is asked once per table; the set then also lists the keys the replace step
            // deletes.
            std::set<std::optional<QString>> checked;
            for (const LegacyRow &row : table.rows) {
                if (!checked.insert(row.key).second)
                    continue;
                existing.reset();
                row.key ? existing.bindText(1, *row.key) : existing.bindNull(1);
                // A conflict reads as the table name, a space and the key, or "(NULL)" for a NULL
                // key.
                if (existing.next())
                    report.conflicts.append(table.name + u' ' + row.key.value_or(QStringLiteral("(NULL)")));
            }
            if (replace) {
                // The week being replaced stays as a version, as the program keeps one before a restore.
                const int slot = slotOfTable(table.name);
                QString columns;
                for (const char *column : kMemoColumns)
                    columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(column);
                Statement stored(db, QStringLiteral("select %1 from %2 where YearMonthStr = ?1 order by rowid limit 1")
                                         .arg(columns, table.name));
                // Deletes every row under the key, not only the first that the version was taken
                // from; "is" lets NULL keys go too.
                Statement remove(db, QStringLiteral("delete from %1 where YearMonthStr is ?1").arg(table.name));
                for (const auto &key : checked) {
                    // A row under a key no month shows cannot be put back from the history window.
                    const std::optional<WeekKey> week = key ? WeekKey::fromStored(slot, *key) : std::nullopt;
                    if (week) {
                        stored.reset();
                        stored.bindText(1, *key);
                        if (stored.next()) {
                            WeekMemos memos;
                            for (int day = 0; day < kDayBoxCount; ++day)
                                memos[day] = stored.bytes(day);
                            keepVersion(db, *week, memos, now, now);
                        }
                    }
                    remove.reset();
                    key ? remove.bindText(1, *key) : remove.bindNull(1);
                    remove.run();
                }
            }
        }
        // With conflicts and no replace, nothing has been deleted yet: the conflict scan only
        // reads.
        if (!report.conflicts.isEmpty() && !replace)
            return report; // rolled back: nothing is written
        for (const LegacyTable &table : tables) {
            QString columns = QStringLiteral("YearMonthStr");
            for (const char *column : kMemoColumns)
                columns += QStringLiteral(", ") + QLatin1String(column);
            // ?1 is the key and ?2 to ?7 the six days, Monday first.
            Statement insert(db, QStringLiteral("insert into %1 (%2) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                                     .arg(table.name, columns));
            ImportCount count{table.name, 0, 0};
            for (const LegacyRow &row : table.rows) {
                insert.reset();
                row.key ? insert.bindText(1, *row.key) : insert.bindNull(1);
                // Counts non-NULL values: a row with a key and three memos adds 4.
                count.values += row.key ? 1 : 0;
                for (int day = 0; day < kDayBoxCount; ++day) {
                    const auto &memo = row.memos[size_t(day)];
                    memo ? insert.bind(day + 2, *memo) : insert.bindNull(day + 2);
                    count.values += memo ? 1 : 0;
                }
                insert.run();
                ++count.rows;
                // Sync sends the weeks written since its last round: imported ones are written too.
                if (const auto week = row.key ? WeekKey::fromStored(slotOfTable(table.name), *row.key) : std::nullopt)
                    noteWeekChanged(db, *week);
            }
            report.counts.push_back(count);
        }
        // Only an index that is already there is rebuilt; none is made here.
        if (hasSearchIndex(db))
            rebuildSearchIndex(db); // the imported weeks can be found at once
        transaction.commit();
        // Set only after the commit, so a report with conflicts and no replace has it false.
        report.written = true;
    }
    return report;
}

} // namespace tavi
