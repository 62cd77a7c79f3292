/*
 * Tests NotesDatabase and WeekKey. NotesDatabase opens an existing notes file and reads or writes
 * a week's six day memos in tables tb_A to tb_E by a YearMonthStr key. WeekKey turns a slot and a
 * stored year-month into that key. The statements sent are compared text for text, spacing
 * included. Writing a new key selects, inserts the key alone, selects again, then updates the six
 * columns. Duplicate keys, tables without an ID column, missing files and tables, and the range of
 * valid keys are each checked.
 */
#include "notes/NotesDatabase.h"
#include "tests/support/NotesFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tavi;

TEST(NotesStatements, AreWrittenExactlyWithTheirBlanks)
{
    // The two selects differ only in spacing, which is how the statement log below tells a save's
    // lookup from a load.
    EXPECT_EQ(loadSelectSql(test::weekKey(2, QStringLiteral("20106"))), QStringLiteral(" select * from tb_B where YearMonthStr = '20106'"));
    EXPECT_EQ(saveSelectSql(test::weekKey(2, QStringLiteral("20106"))),
              QStringLiteral(" select * from   tb_B  where YearMonthStr = '20106'"));
    EXPECT_EQ(insertSql(test::weekKey(5, QStringLiteral("202612"))),
              QStringLiteral("insert into  tb_E (YearMonthStr) Values('202612')"));
    // A key is always an SQL string: inner quotes are doubled, so no key can change the statement.
    EXPECT_EQ(sqlQuoted(QStringLiteral("20'1")), QStringLiteral("'20''1'"));
    // Slots outside 1 to 5 have no table name.
    EXPECT_EQ(weekTableName(0), QString());
    EXPECT_EQ(weekTableName(6), QString());
}

TEST(NotesDatabase, OpeningNeverCreatesAFile)
{
    test::ProgramFolderFixture folder;
    NotesDatabase dm;
    const QString missing = folder.folder() + QStringLiteral("Data/Missing.db");
    // A missing file is not created; open just fails.
    EXPECT_FALSE(dm.open(missing));
    EXPECT_FALSE(QFile::exists(missing));

    const QString garbage = folder.folder() + QStringLiteral("Data/Garbage.db");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // A file of 4096 'x' bytes is no database and is refused.
    EXPECT_FALSE(dm.open(garbage));

    EXPECT_TRUE(dm.open(folder.databasePath()));
    Statement mode(dm.database(), QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(mode.next());
    // An opened database is set to write-ahead logging and synchronous level 2.
    EXPECT_EQ(mode.bytes(0), QByteArray("wal"));
    Statement sync(dm.database(), QStringLiteral("PRAGMA synchronous"));
    ASSERT_TRUE(sync.next());
    EXPECT_EQ(sync.integer(0), 2); // FULL
}

TEST(NotesDatabase, WritingANewKeyInsertsSelectsAgainAndUpdatesAllSixColumns)
{
    test::ProgramFolderFixture folder;
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(folder.databasePath()));
    test::StatementLog log(dm.database());
    const WeekMemos memos{"mo", "tu", "we", "th", "fr", "sa"};
    // A key not yet stored in tb_C.
    dm.writeWeek(test::weekKey(3, QStringLiteral("20263")), memos);

    const QStringList statements = log.statements();
    // At least four statements: the first select, the insert, a second select and the update.
    ASSERT_GE(statements.size(), 4);
    EXPECT_EQ(statements.first(), saveSelectSql(test::weekKey(3, QStringLiteral("20263"))));
    EXPECT_EQ(statements.filter(QStringLiteral("insert")).value(0), insertSql(test::weekKey(3, QStringLiteral("20263"))));
    // Two selects carry the save spacing: one before the insert, and one after it to find the new
    // row.
    EXPECT_EQ(statements.filter(QStringLiteral("select * from   tb_C")).size(), 2);
    // The writes are the insert and then the update.
    ASSERT_EQ(log.writes().size(), 2);
    // Memos go in as bound parameters, starting with MondayCon as ?1.
    EXPECT_TRUE(log.writes()[1].startsWith(QStringLiteral("update tb_C set MondayCon = ?1")));

    test::NotesInspector db(folder.databasePath());
    ASSERT_EQ(db.rows(QStringLiteral("tb_C")).size(), 1u);
    // One row: the key, then Monday to Saturday.
    EXPECT_EQ(db.rows(QStringLiteral("tb_C"))[0],
              (QStringList{"20263", "mo", "tu", "we", "th", "fr", "sa"}));

    // The second write finds the row: one update, no insert.
    log.clear();
    dm.writeWeek(test::weekKey(3, QStringLiteral("20263")), WeekMemos{"1", "2", "3", "4", "5", "6"});
    ASSERT_EQ(log.writes().size(), 1);
    EXPECT_EQ(db.rows(QStringLiteral("tb_C"))[0], (QStringList{"20263", "1", "2", "3", "4", "5", "6"}));
}

TEST(NotesDatabase, TheFirstOfSeveralRowsWithOneKeyIsReadAndWritten)
{
    test::ProgramFolderFixture folder;
    test::NotesInspector db(folder.databasePath());
    // Two rows share one key and are inserted in this order.
    db.insertWeek(QStringLiteral("tb_A"), QStringLiteral("20261"), WeekMemos{"first"});
    db.insertWeek(QStringLiteral("tb_A"), QStringLiteral("20261"), WeekMemos{"second"});
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(folder.databasePath()));
    EXPECT_EQ(dm.readWeek(test::weekKey(1, QStringLiteral("20261"))).value()[0], QByteArray("first"));
    dm.writeWeek(test::weekKey(1, QStringLiteral("20261")), WeekMemos{"changed"});
    EXPECT_EQ(db.rows(QStringLiteral("tb_A"))[0][1], QStringLiteral("changed"));
    // The second row is not touched.
    EXPECT_EQ(db.rows(QStringLiteral("tb_A"))[1][1], QStringLiteral("second"));
}

TEST(NotesDatabase, TablesWithoutAnIdentityColumnAreWrittenByRowid)
{
    test::ProgramFolderFixture folder;
    test::NotesInspector db(folder.databasePath());
    db.exec(QStringLiteral("drop table tb_D"));
    // The table has no ID column and an extra column at the end; the row must still be found, here
    // by SQLite's rowid.
    db.exec(QStringLiteral("create table tb_D (YearMonthStr TEXT, MondayCon BLOB, TuesdayCon BLOB, WednesdayCon BLOB, "
                           "ThursdayCon BLOB, FridayCon BLOB, SaturdayCon BLOB, Extra TEXT)"));
    // Another key is inserted first, so the target is not the first row.
    db.insertWeek(QStringLiteral("tb_D"), QStringLiteral("20265"), WeekMemos{"other"});
    db.insertWeek(QStringLiteral("tb_D"), QStringLiteral("20264"), WeekMemos{"old"});
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(folder.databasePath()));
    dm.writeWeek(test::weekKey(4, QStringLiteral("20264")), WeekMemos{"new"});
    EXPECT_EQ(db.memo(QStringLiteral("tb_D"), QStringLiteral("20264"), 0), QByteArray("new"));
    EXPECT_EQ(db.memo(QStringLiteral("tb_D"), QStringLiteral("20265"), 0), QByteArray("other"));
}

TEST(NotesDatabase, MissingTablesFail)
{
    test::ProgramFolderFixture folder;
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(folder.databasePath()));
    // The table is dropped through another connection after open succeeded.
    test::NotesInspector(folder.databasePath()).exec(QStringLiteral("drop table tb_B"));
    // A missing table throws rather than reading as an absent week.
    EXPECT_THROW(dm.readWeek(test::weekKey(2, QStringLiteral("20261"))), DatabaseError);
}

// Only a key some month shows can be made: a week is never stored where nothing shows it.
TEST(WeekKey, ExactlyTheKeysAMonthShows)
{
    struct Row {
        int slot;
        const char *stored;
        int year, month; // 0: no such week
    };
    // Years run 1000 to 9999 and months 1 to 12 without a leading zero. Any other shape, a slot
    // outside 1 to 5 or a quote gives no key.
    const Row rows[] = {
        {1, "20266", 2026, 6}, {5, "202612", 2026, 12}, {3, "10001", 1000, 1}, {2, "999912", 9999, 12},
        {1, "020267", 0, 0},   {1, "2026", 0, 0},       {1, "20260", 0, 0},    {1, "202613", 0, 0},
        {1, "202606", 0, 0},   {1, "2026-6", 0, 0},     {1, "2026 6", 0, 0},   {1, "20'1", 0, 0},
        {0, "20266", 0, 0},    {6, "20266", 0, 0},      {1, "2026122", 0, 0},
    };
    for (const Row &row : rows) {
        const std::optional<WeekKey> key = WeekKey::fromStored(row.slot, QString::fromLatin1(row.stored));
        ASSERT_EQ(key.has_value(), row.year != 0) << row.stored;
        if (key) {
            EXPECT_EQ(key->year(), row.year);
            EXPECT_EQ(key->month(), row.month);
            // yearMonth gives back the stored text unchanged.
            EXPECT_EQ(key->yearMonth(), QString::fromLatin1(row.stored));
            // Slot 1 is tb_A and slot 5 is tb_E.
            EXPECT_EQ(key->tableName(), QStringLiteral("tb_") + QChar(u'A' + row.slot - 1));
        }
    }
    // WeekKey::of rejects 999 and 10000 as its first argument, one beyond each end of the years
    // fromStored accepts.
    EXPECT_FALSE(WeekKey::of(999, 1, 1));
    EXPECT_FALSE(WeekKey::of(10000, 1, 1));
    // Letters match without regard to case: c is slot 3, and F lies past E and has no slot.
    EXPECT_EQ(WeekKey::slotOfLetter(QStringLiteral("c")), 3);
    EXPECT_FALSE(WeekKey::slotOfLetter(QStringLiteral("F")));
}
