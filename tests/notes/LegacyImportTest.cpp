/*
 * Tests turning an AccessDump, the tables of an old Access notes file, into LegacyTable rows, and
 * writing those rows into the notes database. legacyNotes checks that tables tb_A to tb_E exist,
 * with a text YearMonthStr column and the six day columns, and re-encodes each memo from Jet's
 * text forms. importLegacyNotes then writes the tables. It refuses when keys already exist unless
 * told to replace them, keeps replaced weeks as versions, and marks imported weeks for sync. The
 * helpers build dumps column by column so each test can damage one thing.
 */
#include "notes/LegacyImport.h"
#include "notes/WeekHistory.h"
#include "notes/WeekNotes.h"
#include "tests/support/NotesFixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavi;

namespace {

// Jet's compressed text of a Latin-1 string.
QByteArray jet(const char *latin1)
{
    // The two-byte marker is followed by the Latin-1 bytes unchanged, one byte per character.
    return QByteArray("\xFF\xFE", 2) + latin1;
}

// UCS-2 little-endian, as Jet keeps text with characters above U+00FF.
QByteArray ucs2(const QString &text)
{
    // Raw UTF-16 code units, two bytes each; a character beyond the Basic Multilingual Plane
    // becomes a surrogate pair of four bytes.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

AccessTable weekTable(const QString &name)
{
    // YearMonthStr comes first, then the memo columns in kMemoColumns order, so a row's values
    // line up with these columns by position.
    AccessTable table{name, {{QStringLiteral("YearMonthStr"), kAccessTextType}}, {}};
    for (const char *column : kMemoColumns)
        table.columns.push_back({QLatin1String(column), kAccessMemoType});
    return table;
}

AccessDump fiveEmptyTables()
{
    AccessDump dump;
    // All five tables start with the expected columns and no rows.
    for (const char *name : {"tb_A", "tb_B", "tb_C", "tb_D", "tb_E"})
        dump.tables.push_back(weekTable(QLatin1String(name)));
    return dump;
}

using Row = std::vector<std::optional<QByteArray>>;

Row row(const char *key, std::optional<QByteArray> monday, std::optional<QByteArray> saturday = std::nullopt)
{
    // Position 0 is the key and positions 1 to 6 are Monday to Saturday; Tuesday to Friday stay
    // NULL.
    return {jet(key), monday, std::nullopt, std::nullopt, std::nullopt, std::nullopt, saturday};
}

std::string importError(const AccessDump &dump)
{
    try {
        // Only the message matters here; a dump that imports cleanly yields a text that no
        // expectation matches.
        legacyNotes(dump);
    } catch (const ImportError &error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace

TEST(LegacyNotes, TextBecomesGbkAndGb18030WhereGbkEnds)
{
    AccessDump dump = fiveEmptyTables();
    // Monday mixes Chinese text with an emoji, which GBK cannot hold; Saturday is present but
    // empty.
    dump.tables[0].rows.push_back(row("20266", ucs2(QStringLiteral("周一 😀")), jet("")));
    dump.tables[0].rows.push_back(row("20267", std::nullopt));
    const auto tables = legacyNotes(dump);
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(tables[0].name, QStringLiteral("tb_A"));
    ASSERT_EQ(tables[0].rows.size(), 2u);
    EXPECT_EQ(tables[0].rows[0].key, QStringLiteral("20266"));
    // memos[0] is Monday; the expected bytes are compared as they stand.
    EXPECT_EQ(tables[0].rows[0].memos[0], QByteArray("\xD6\xDC\xD2\xBB \x94\x39\xFC\x36"));
    EXPECT_EQ(tables[0].rows[0].memos[5], QByteArray("")); // empty stays empty
    EXPECT_FALSE(tables[0].rows[0].memos[1].has_value());  // NULL stays NULL
    EXPECT_FALSE(tables[0].rows[1].memos[0].has_value());
}

TEST(LegacyNotes, MissingTablesColumnsAndBadTextAreErrors)
{
    AccessDump noTableC = fiveEmptyTables();
    // Index 2 is tb_C.
    noTableC.tables.erase(noTableC.tables.begin() + 2);
    EXPECT_EQ(importError(noTableC), "the file has no table tb_C");

    AccessDump noFriday = fiveEmptyTables();
    // Column 5 is Friday's; renaming it leaves tb_D without FridayCon.
    noFriday.tables[3].columns[5].name = QStringLiteral("Friday");
    EXPECT_EQ(importError(noFriday), "table tb_D has no column FridayCon");

    AccessDump numberKey = fiveEmptyTables();
    // The key column must carry kAccessTextType; type code 4 is refused.
    numberKey.tables[1].columns[0].type = 4;
    EXPECT_EQ(importError(numberKey), "column YearMonthStr of table tb_B does not hold text");

    AccessDump oddText = fiveEmptyTables();
    // Three bytes without the FF FE marker are read as UCS-2, which needs an even length. Rows are
    // counted from 1 in the message.
    oddText.tables[4].rows.push_back(row("20266", QByteArray("\x68\x54\x00", 3)));
    EXPECT_EQ(importError(oddText), "table tb_E, row 1: text of 3 bytes is not UCS-2");

    // Column names match as Access matches them, without regard to case; order does not matter.
    AccessDump reordered = fiveEmptyTables();
    // Swapping MondayCon and SaturdayCon tests matching by name. Position 6 now sits under
    // MondayCon, so memos[0] must read mon.
    std::swap(reordered.tables[0].columns[1], reordered.tables[0].columns[6]);
    reordered.tables[0].columns[0].name = QStringLiteral("YEARMONTHSTR");
    reordered.tables[0].rows.push_back({jet("20266"), jet("sat"), {}, {}, {}, {}, jet("mon")});
    EXPECT_EQ(legacyNotes(reordered)[0].rows[0].memos[0], QByteArray("mon"));
}

// A fixed time passed to every import, so no result depends on the real clock.
constexpr std::int64_t kNow = 1781000000;

// Members are built in declaration order: the folder first, then the connection and the inspector
// on its database path.
class LegacyImport : public testing::Test {
protected:
    test::ProgramFolderFixture folder;
    Database db{folder.databasePath()};
    test::NotesInspector inspect{folder.databasePath()};

    // Only tb_A gets rows; the other four tables stay empty.
    std::vector<LegacyTable> notes(std::initializer_list<Row> rowsOfA)
    {
        AccessDump dump = fiveEmptyTables();
        dump.tables[0].rows = rowsOfA;
        return legacyNotes(dump);
    }
};

TEST_F(LegacyImport, ConflictsWriteNothingUnlessReplaced)
{
    inspect.insertWeek(QStringLiteral("tb_A"), QStringLiteral("20266"), {"mine", "", "", "", "", ""});
    inspect.insertWeek(QStringLiteral("tb_A"), QStringLiteral("20265"), {"keep", "", "", "", "", ""});
    // Key 20266 clashes with a stored week and appears twice in the import; 20267 is new.
    const auto tables = notes({row("20266", jet("first")), row("20266", jet("second")), row("20267", jet("new"))});

    // Without replacing, one conflict stops the whole import, and even the new 20267 is not
    // written.
    const ImportReport refused = importLegacyNotes(db, tables, false, kNow);
    EXPECT_FALSE(refused.written);
    // The key that appears twice is reported once.
    EXPECT_EQ(refused.conflicts, QStringList{QStringLiteral("tb_A 20266")});
    EXPECT_EQ(inspect.rows(QStringLiteral("tb_A")).size(), 2u);
    EXPECT_EQ(inspect.memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0), QByteArray("mine"));

    const ImportReport replaced = importLegacyNotes(db, tables, true, kNow);
    EXPECT_TRUE(replaced.written);
    ASSERT_EQ(replaced.counts.size(), 5u);
    // Both duplicate rows and the new one are written.
    EXPECT_EQ(replaced.counts[0].rows, 3);
    EXPECT_EQ(replaced.counts[0].values, 6);
    const auto rows = inspect.rows(QStringLiteral("tb_A"));
    // The stored 20266 row gives way to the two imported ones, and 20265, absent from the import,
    // stays: four rows.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(inspect.memo(QStringLiteral("tb_A"), QStringLiteral("20265"), 0), QByteArray("keep"));
    // Duplicates keep their order, so the week shows the first one, as before.
    EXPECT_EQ(inspect.memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0), QByteArray("first"));
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(folder.databasePath()));
    EXPECT_EQ(dm.readWeek(test::weekKey(1, QStringLiteral("20266")))->at(0), QByteArray("first"));
    // The week replaced is kept as a version.
    const std::vector<WeekVersion> kept = weekVersions(db, test::weekKey(1, QStringLiteral("20266")));
    // The replaced week yields one version, holding what the user had.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].memos[0], QByteArray("mine"));
    // Sync sends the weeks written after its last round: the imported ones are among them.
    std::set<WeekKey> changed;
    // Serial 0 asks for every change. The set folds the two 20266 rows into one key, and the
    // untouched 20265 is absent.
    for (const auto &[serial, week] : weeksChangedAfter(db, 0))
        changed.insert(week);
    EXPECT_EQ(changed, (std::set<WeekKey>{test::weekKey(1, QStringLiteral("20266")), test::weekKey(1, QStringLiteral("20267"))}));
}

TEST_F(LegacyImport, AFailureHalfWayLeavesTheDatabaseAsItWas)
{
    // Without tb_E the import fails after tb_A has been written in the same transaction.
    inspect.exec(QStringLiteral("drop table tb_E"));
    AccessDump dump = fiveEmptyTables();
    dump.tables[0].rows.push_back(row("20266", jet("a")));
    dump.tables[4].rows.push_back(row("20266", jet("e")));
    EXPECT_THROW(importLegacyNotes(db, legacyNotes(dump), false, kNow), DatabaseError);
    // tb_A's row is rolled back with the rest.
    EXPECT_TRUE(inspect.rows(QStringLiteral("tb_A")).empty());
    // The connection is usable afterwards: no transaction is left open.
    inspect.exec(QStringLiteral("create table tb_E (ID INTEGER PRIMARY KEY, YearMonthStr TEXT, MondayCon BLOB, "
                                "TuesdayCon BLOB, WednesdayCon BLOB, ThursdayCon BLOB, FridayCon BLOB, SaturdayCon BLOB)"));
    // The same import now succeeds on the same connection.
    EXPECT_TRUE(importLegacyNotes(db, legacyNotes(dump), false, kNow).written);
    EXPECT_EQ(inspect.rows(QStringLiteral("tb_E")).size(), 1u);
}
