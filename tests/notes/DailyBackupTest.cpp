/*
 * Tests the daily copy of the notes database. backUpDaily is called once for each simulated day,
 * with that day passed in. It writes a checked copy named after the date into the backups folder,
 * and it returns a message only when something went wrong. The tests cover four things: thinning
 * to seven daily and four weekly copies, deleting a copy whose check fails, clearing only its own
 * unfinished files, and NotesWriter holding back the day's copy until allowDailyWork is called or
 * the writer ends.
 */
#include "notes/DailyBackup.h"
#include "notes/NotesDatabase.h"
#include "notes/NotesWriter.h"
#include "storage/Database.h"
#include "tests/support/NotesFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tavi;

TEST(DailyBackup, OneCheckedCopyADayKeepingSevenDaysAndFourWeeks)
{
    test::ProgramFolderFixture folder;
    // A week is stored before any copy is taken, so the newest copy can later be opened and read
    // back for this exact text.
    test::NotesInspector(folder.databasePath()).insertWeek(QStringLiteral("tb_A"), QStringLiteral("20266"), {"kept"});
    Database db(folder.databasePath());
    const QString backups = folder.folder() + QStringLiteral("Data/backups");
    // Forty days from Monday 1 June run through 10 July (first.addDays(39)). That is long enough
    // for daily copies to age into weekly ones and then out.
    const QDate first(2026, 6, 1);
    for (int day = 0; day < 40; ++day) {
        ASSERT_EQ(backUpDaily(db, backups, first.addDays(day)), std::nullopt) << day;
        // A second call for the same date must succeed too and must add no file; the expected
        // listing below has one name per kept date.
        ASSERT_EQ(backUpDaily(db, backups, first.addDays(day)), std::nullopt) << "again the same day";
    }
    // 4 July to 10 July, then the newest of each of the four weeks before theirs (Sundays).
    EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name),
              (QStringList{"UserData-2026-06-07.db", "UserData-2026-06-14.db", "UserData-2026-06-21.db",
                           "UserData-2026-06-28.db", "UserData-2026-07-04.db", "UserData-2026-07-05.db",
                           "UserData-2026-07-06.db", "UserData-2026-07-07.db", "UserData-2026-07-08.db",
                           "UserData-2026-07-09.db", "UserData-2026-07-10.db"}));
    // A copy is a whole database holding the notes.
    NotesDatabase copy;
    // dailyBackupPath gives the name used for a date, here the newest copy kept.
    ASSERT_TRUE(copy.open(dailyBackupPath(backups, QDate(2026, 7, 10))));
    EXPECT_EQ(copy.readWeek(test::weekKey(1, QStringLiteral("20266")))->at(0), QByteArray("kept"));
}

TEST(DailyBackup, ACopyThatFailsItsCheckIsDeletedAndTold)
{
    test::ProgramFolderFixture folder;
    {
        Database db(folder.databasePath());
        // Journal mode DELETE keeps the rows in the main file rather than in a write-ahead log.
        // Two thousand indexed rows make the file span many pages, so its last page is an index
        // page.
        db.exec("PRAGMA journal_mode=DELETE; CREATE TABLE filler (x TEXT); CREATE INDEX filler_x ON filler (x);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                " INSERT INTO filler SELECT printf('%08d', i) FROM n;");
    }
    // The index's last page, scribbled over: the database still opens, but its check fails.
    QFile file(folder.databasePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Assuming 4096-byte pages, this goes 100 bytes into the last page and overwrites 200 bytes
    // there.
    ASSERT_TRUE(file.seek(file.size() - 4096 + 100));
    file.write(QByteArray(200, '\x7f'));
    file.close();
    Database db(folder.databasePath());
    const QString backups = folder.folder() + QStringLiteral("Data/backups");
    // A failed check comes back as the returned message; a throw would fail this test.
    const std::optional<QString> told = backUpDaily(db, backups, QDate(2026, 6, 1));
    ASSERT_TRUE(told);
    EXPECT_TRUE(told->contains(QStringLiteral("没有通过检查"))) << told->toStdString();
    // The copy that failed its check is not left in the folder.
    EXPECT_TRUE(QDir(backups).entryList(QDir::Files).isEmpty());
}

TEST(DailyBackup, OnlyItsOwnLeftoversAndCopiesAreDeleted)
{
    test::ProgramFolderFixture folder;
    const QString backups = folder.folder() + QStringLiteral("Data/backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    // The .partial file and its journal, WAL and shared-memory companions are what an interrupted
    // copy can leave.
    const QStringList leftovers{"UserData-2026-05-31.db.partial", "UserData-2026-05-31.db.partial-journal",
                                "UserData-2026-05-31.db.partial-wal", "UserData-2026-05-31.db.partial-shm"};
    // What a user keeps beside the copies, some of it named much like them.
    const QStringList users{"UserData-before-import.db", "UserData-2026-12-01.db.keep",
                            "UserData-2026-05-31.db.partial.bak", "UserData-2026-02-30.db.partial", "notes.txt"};
    for (const QString &name : leftovers + users) {
        QFile file(QDir(backups).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept by hand");
    }
    Database db(folder.databasePath());
    for (int day = 0; day < 40; ++day)
        ASSERT_EQ(backUpDaily(db, backups, QDate(2026, 6, 1).addDays(day)), std::nullopt) << day;
    // Hidden files are listed too, so a leftover cannot escape the count by being hidden.
    const QStringList left = QDir(backups).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : users)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
    for (const QString &name : leftovers)
        EXPECT_FALSE(left.contains(name)) << name.toStdString();
    // Five user files plus eleven copies make sixteen; any leftover still present would raise the
    // count.
    EXPECT_EQ(left.size(), users.size() + 11) << left.join(u' ').toStdString(); // 7 daily and 4 weekly copies
}

// The program's start holds the day's copy back until its window is painted:
// the copy still comes once allowed, and at the latest before the writer ends.
TEST(DailyBackup, AHeldBackCopyIsMadeOnceAllowedOrElseBeforeTheWriterEnds)
{
    test::ProgramFolderFixture folder;
    const QString backups = folder.folder() + QStringLiteral("Data/backups");
    test::FakeClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    const WeekMemos memos{"{\\rtf1 plan\\par}"};
    {
        // WhenAllowed makes the writer wait for allowDailyWork before taking the day's copy.
        NotesWriter writer(folder.databasePath(), backups, clock, NotesWriter::DailyWork::WhenAllowed);
        writer.save(test::weekKey(1, QStringLiteral("20266")), memos);
        ASSERT_TRUE(writer.flush());
        // Saving and flushing alone do not bring the copy while it is held back.
        EXPECT_FALSE(QFileInfo::exists(dailyBackupPath(backups, QDate(2026, 6, 1)))) << "held back";
        writer.allowDailyWork();
        // Another save and flush after allowing give the writer work to finish before the copy is
        // looked for.
        writer.save(test::weekKey(2, QStringLiteral("20266")), memos);
        ASSERT_TRUE(writer.flush());
        EXPECT_TRUE(QFileInfo::exists(dailyBackupPath(backups, QDate(2026, 6, 1)))) << "allowed";
    }
    // Moving the fake clock to 2 June makes the next writer owe a new day's copy.
    clock.at_ = clock.at_.addDays(1);
    {
        NotesWriter writer(folder.databasePath(), backups, clock, NotesWriter::DailyWork::WhenAllowed);
        writer.save(test::weekKey(3, QStringLiteral("20266")), memos);
        ASSERT_TRUE(writer.flush());
        // This writer is never allowed, so the copy is still missing inside the block.
        EXPECT_FALSE(QFileInfo::exists(dailyBackupPath(backups, QDate(2026, 6, 2)))) << "held back";
    }
    NotesDatabase copy;
    // Leaving the block destroyed the writer, which must have taken the copy on its way out; the
    // copy holds the week saved just before.
    ASSERT_TRUE(copy.open(dailyBackupPath(backups, QDate(2026, 6, 2)))) << "made as the writer ended";
    EXPECT_EQ(copy.readWeek(test::weekKey(3, QStringLiteral("20266")))->at(0), memos[0]);
}
