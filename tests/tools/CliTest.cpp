/*
 * Runs the built tavi-cli binary as a child process against throwaway program folders and checks
 * exit codes, printed text and the files and database rows left behind. cli() sets LC_ALL to
 * C.UTF-8 when the given environment lacks it and waits up to 30 s; NotesInspector reads and
 * alters the notes database directly to set up states and inspect results. Exit codes seen here: 0
 * success, 1 a failure or nothing found, 2 a usage error, 3 refused while the folder's lock is
 * held, 5 an import that would replace existing months without --replace.
 */
#include "notes/NotesDatabase.h"
#include "platform/FolderLock.h"
#include "storage/Database.h"
#include "formats/LineFile.h"
#include "pictures/BmpReader.h"
#include "tests/TestData.h"
#include "notes/DayNote.h"
#include "tests/support/NotesFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <map>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavi;

namespace {

// One finished run: exit code and the whole stdout and stderr decoded as UTF-8.
struct CliRun {
    int exitCode;
    QString out;
    QString err;
};

CliRun cli(const QStringList &args, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    QProcessEnvironment chinese = environment;
    if (!chinese.contains(QStringLiteral("LC_ALL"))) // the program's own texts, whatever the tester's language
        chinese.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(chinese);
    process.start(QStringLiteral(TAVI_CLI_PATH), args);
    // A run that outlasts 30 s fails the expectation; whatever was read is still returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A file's or folder's own permission bits, not through a link.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    // Masks to the 07777 bits (permissions plus setuid, setgid and sticky) so type bits never
    // enter comparisons such as 0600; a failed lstat gives mode_t(-1), which matches none of the
    // expected modes.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

} // namespace

TEST(Cli, SetDayKeepsVersionsThatHistoryListsAndRestorePutsBack)
{
    test::ProgramFolderFixture folder;
    // Slot B, March 2026; the week's row key is the year then the month, 20263.
    const QStringList week{QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"), QStringLiteral("B"),
                           QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--year"), QStringLiteral("2026")};
    auto setDay = [&](const QString &text) {
        return cli(QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("2"), text});
    };
    const auto tuesday = [&] {
        // memo index 1 is box 2, the Tuesday the set-day calls write with --day 2.
        return DayNote(test::NotesInspector(folder.databasePath()).memo(QStringLiteral("tb_B"), QStringLiteral("20263"), 1))
            .plainText();
    };
    ASSERT_EQ(setDay(QStringLiteral("第一版")).exitCode, 0);
    EXPECT_EQ(tuesday(), QStringLiteral("第一版"));
    // Stored an hour ago: the next save keeps it as a version.
    test::NotesInspector(folder.databasePath()).exec(QStringLiteral("update tavi_week_times set stored_at = stored_at - 3600"));
    // The first text is now an hour old, so this second set-day keeps it as a version.
    ASSERT_EQ(setDay(QStringLiteral("第二版 more")).exitCode, 0);

    const CliRun history = cli(QStringList{QStringLiteral("history")} + week);
    EXPECT_EQ(history.exitCode, 0);
    const QStringList lines = history.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << history.out.toStdString();
    // The one kept version is the first text, 第一版, three characters in box 2, hence 0 3 0 0 0 0.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 0 3 0 0 0 0"))) << lines[0].toStdString(); // characters per day
    // The version id is the line's first space-separated field.
    const QString id = lines[0].section(u' ', 0, 0);

    EXPECT_EQ(cli({QStringLiteral("restore"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--version"), id})
                  .exitCode, 0);
    EXPECT_EQ(tuesday(), QStringLiteral("第一版"));
    EXPECT_EQ(cli(QStringList{QStringLiteral("history")} + week).out.count(u'\n'), 2); // what it replaced is kept too

    // The kept versions are not found; the week's text is, in any case, with its line.
    const CliRun found = cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("第一")});
    EXPECT_EQ(found.exitCode, 0);
    // Search prints year, month, slot, the weekday heading and the matching text.
    EXPECT_EQ(found.out, QStringLiteral("2026 3 B 星期二 第一版\n"));
    // MORE could match only the replaced text, now only a version, so nothing is found and the
    // exit code is 1; without a search word it is a usage error, 2.
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("MORE")}).exitCode, 1);
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder()}).exitCode, 2);
    // An index that is gone (an older or imported database) is made anew by the search.
    test::NotesInspector(folder.databasePath()).exec(QStringLiteral("drop table tavi_search; drop table tavi_search_changed"));
    // Dropping both search tables must not change the result: the index is built again on demand.
    EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("第一")}).out,
              QStringLiteral("2026 3 B 星期二 第一版\n"));

    // Day 7 is outside 1 to 6, a usage error.
    EXPECT_EQ(cli(QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("7"), QStringLiteral("x")}).exitCode, 2);
    // A non-numeric version id is a usage error; a numeric one that does not exist is a failure,
    // exit 1.
    EXPECT_EQ(cli({QStringLiteral("restore"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--version"), QStringLiteral("x")}).exitCode, 2);
    const CliRun missing = cli({QStringLiteral("restore"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--version"), QStringLiteral("999")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no version 999"))) << missing.err.toStdString();
}

// While the program runs (it holds the folder's lock) a command that writes
// changes nothing and says why; commands that only read go on working.
TEST(Cli, WritingCommandsWaitForTheRunningProgramToClose)
{
    test::ProgramFolderFixture folder;
    const QStringList week{QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"), QStringLiteral("A"),
                           QStringLiteral("--month"), QStringLiteral("6"), QStringLiteral("--year"), QStringLiteral("2026")};
    const QStringList setDay = QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("1")};
    ASSERT_EQ(cli(setDay + QStringList{QStringLiteral("before")}).exitCode, 0);
    // Monday's stored bytes before the lock is taken, to compare exactly afterwards.
    const QByteArray stored = test::NotesInspector(folder.databasePath()).memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0);
    {
        // Taking the folder's lock here plays the running program; it is held until this block
        // ends.
        const std::optional<FolderLock> program = FolderLock::tryTake(FolderLock::pathIn(folder.folder()));
        ASSERT_TRUE(program);
        // Every writing command (set-day, restore, reindex, apply, restore-backup) must exit 3
        // with the same reason.
        for (const QStringList &writes :
             {setDay + QStringList{QStringLiteral("behind its back")},
              QStringList{QStringLiteral("restore"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--version"), QStringLiteral("1")},
              QStringList{QStringLiteral("reindex"), QStringLiteral("--folder"), folder.folder()},
              QStringList{QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder()},
              QStringList{QStringLiteral("restore-backup"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("2026-06-01")}}) {
            const CliRun refused = cli(writes);
            EXPECT_EQ(refused.exitCode, 3) << writes.first().toStdString();
            EXPECT_TRUE(refused.err.contains(QStringLiteral("the program is running"))) << refused.err.toStdString();
        }
        // Monday's bytes are compared exactly, so no refused command wrote anything.
        EXPECT_EQ(test::NotesInspector(folder.databasePath()).memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0), stored);
        // The reading commands week, search, history and backups still succeed under the lock.
        EXPECT_TRUE(cli(QStringList{QStringLiteral("week")} + week).out.contains(QStringLiteral("before")));
        EXPECT_EQ(cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("before")}).exitCode, 0);
        EXPECT_EQ(cli(QStringList{QStringLiteral("history")} + week).exitCode, 0);
        EXPECT_EQ(cli({QStringLiteral("backups"), QStringLiteral("--folder"), folder.folder()}).exitCode, 0);
    }
    EXPECT_EQ(cli(setDay + QStringList{QStringLiteral("after")}).exitCode, 0); // the program has closed
    // --help must describe exit code 3.
    EXPECT_TRUE(cli(QStringList{QStringLiteral("--help")}).out.contains(QStringLiteral("3 nothing was written")));
}

// Every value is checked before anything is written, and "--" lets a text begin with '-'.
TEST(Cli, ArgumentsAreCheckedAndDashDashEndsTheOptions)
{
    test::ProgramFolderFixture folder;
    const auto setDay = [&](const QString &year, const QString &month, const QStringList &text) {
        return cli(QStringList{QStringLiteral("set-day"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"),
                               QStringLiteral("A"), QStringLiteral("--year"), year, QStringLiteral("--month"), month,
                               QStringLiteral("--day"), QStringLiteral("1")} + text);
    };
    // Years of five or three digits, a negative year, months 13 and 0 and non-numeric parts are
    // each refused with exit 2.
    for (const auto &[year, month] : {std::pair("99999", "7"), {"999", "7"}, {"-2026", "7"}, {"2026", "13"},
                                      {"2026", "0"}, {"2026", "7x"}, {"two", "7"}}) {
        const CliRun refused = setDay(QLatin1String(year), QLatin1String(month), {QStringLiteral("x")});
        EXPECT_EQ(refused.exitCode, 2) << year << ' ' << month;
    }
    // tb_A has no row, so none of the refused runs wrote.
    EXPECT_EQ(test::NotesInspector(folder.databasePath()).rows(QStringLiteral("tb_A")).size(), 0u);
    // A leading zero names the same year, and the week is stored where that month shows it.
    ASSERT_EQ(setDay(QStringLiteral("02026"), QStringLiteral("7"), {QStringLiteral("--"), QStringLiteral("--> 下午")}).exitCode, 0);
    const std::vector<QStringList> rows = test::NotesInspector(folder.databasePath()).rows(QStringLiteral("tb_A"));
    ASSERT_EQ(rows.size(), 1u);
    // July 2026 is stored under key 20267.
    EXPECT_EQ(rows[0][0], QStringLiteral("20267"));
    // Search needs "--" too for a word that begins with '-'.
    const CliRun found = cli({QStringLiteral("search"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--"), QStringLiteral("-->")});
    EXPECT_EQ(found.out, QStringLiteral("2026 7 A 星期一 --> 下午\n")) << found.err.toStdString();
    // Without "--", "--> 下午" is read as an unknown option.
    EXPECT_EQ(setDay(QStringLiteral("2026"), QStringLiteral("7"), {QStringLiteral("--> 下午")}).exitCode, 2); // an unknown option
}

// A daily copy is put back whole, even where a crash left the database's log
// behind, and what the notes held before is kept.
TEST(Cli, RestoreBackupPutsADailyCopyBackAndKeepsTheNotesItReplaces)
{
    test::ProgramFolderFixture folder;
    const QString database = folder.databasePath();
    const QStringList week{QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"), QStringLiteral("A"),
                           QStringLiteral("--month"), QStringLiteral("6"), QStringLiteral("--year"), QStringLiteral("2026")};
    const auto setDay = [&](const QString &text) {
        return cli(QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("1"), text}).exitCode;
    };
    ASSERT_EQ(setDay(QStringLiteral("in the copy")), 0);
    // folder.folder() ends in a separator, so the path joins without one.
    const QString backups = folder.folder() + QStringLiteral("Data/backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    for (const QFileInfo &made : QDir(backups).entryInfoList(QDir::Files))
        QFile::remove(made.filePath()); // today's copy, made before the first set-day
    // The copy is named for 2026-06-01, the date restore-backup is given below.
    Database(database).backUpTo(backups + QStringLiteral("/UserData-2026-06-01.db"));
    ASSERT_EQ(setDay(QStringLiteral("written later")), 0);

    // A crash's leftover: the database file with a log that holds a later transaction.
    const QByteArray file = test::readFileBytes(database);
    QByteArray log;
    {
        Database crashing(database);
        // With automatic checkpoints off, the update stays in the -wal log, which is read while
        // the connection is still open.
        crashing.exec("PRAGMA wal_autocheckpoint = 0");
        crashing.exec("UPDATE tb_A SET MondayCon = 'from the log'");
        log = test::readFileBytes(database + QStringLiteral("-wal"));
    }
    ASSERT_FALSE(log.isEmpty());
    // Writing back the older main file with the newer log makes a database whose last transaction
    // lives only in the log, as a crash leaves it.
    for (const auto &[path, bytes] : {std::pair(database, file), std::pair(database + QStringLiteral("-wal"), log)}) {
        QFile put(path);
        ASSERT_TRUE(put.open(QIODevice::WriteOnly | QIODevice::Truncate) && put.write(bytes) == bytes.size());
    }

    // backups lists each copy as its date, two spaces and its path.
    const CliRun listed = cli({QStringLiteral("backups"), QStringLiteral("--folder"), folder.folder()});
    EXPECT_TRUE(listed.out.contains(QStringLiteral("2026-06-01  ") + backups + QStringLiteral("/UserData-2026-06-01.db\n")))
        << listed.out.toStdString();
    // 2026-13-01 is no date (exit 2); 2026-05-01 has no copy (exit 1).
    EXPECT_EQ(cli({QStringLiteral("restore-backup"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("2026-13-01")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("restore-backup"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("2026-05-01")}).exitCode, 1);
    const CliRun restored = cli({QStringLiteral("restore-backup"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("2026-06-01")});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();

    EXPECT_EQ(Database(database).integrityCheck(), QStringLiteral("ok"));
    EXPECT_TRUE(cli(QStringList{QStringLiteral("week")} + week).out.contains(QStringLiteral("in the copy")));
    // The notes being replaced are saved once as UserData-before-restore-*.db, and that copy
    // includes the log's update: Monday of 20266 holds "from the log".
    const QStringList kept = QDir(backups).entryList({QStringLiteral("UserData-before-restore-*.db")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test::NotesInspector(backups + u'/' + kept[0]).memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0),
              QByteArray("from the log"));
    // A further write after the restore must leave that copy in place.
    const CliRun after = cli(QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("1"), QStringLiteral("after the restore")});
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_EQ(QDir(backups).entryList({QStringLiteral("UserData-before-restore-*.db")}).size(), 1); // never cleaned away
}

TEST(Cli, HelpListsEveryCommand)
{
    const CliRun run = cli({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    // Every command name must appear in the help text.
    for (const char *command : {"rtf-to-text", "rtf-roundtrip", "week", "export", "create-database", "to-bmp",
                                "load-bmp", "blend", "content-picture", "apply", "default-background",
                                "import-mdb", "set-day", "history", "restore", "no-password", "lay-out-folder"})
        EXPECT_TRUE(run.out.contains(QLatin1String(command))) << command;
    // An unknown command is a usage error.
    EXPECT_EQ(cli({QStringLiteral("no-such-command")}).exitCode, 2);
}

// Installed for every user (no Data/ beside it), tavi-cli works on the user's
// own folder, laid out as the program lays it out and never replaced.
TEST(Cli, WithoutFolderItUsesThePerUserFolder)
{
    // The binary is copied to usr/bin inside a temporary root with no Data/ beside it, and
    // XDG_DATA_HOME points into the same root, so its folder is data/tavi there.
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVI_CLI_PATH), bin + QStringLiteral("/tavi-cli")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    const QString folder = root.filePath(QStringLiteral("data/tavi"));
    const auto run = [&](const QStringList &args) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(bin + QStringLiteral("/tavi-cli"), args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return std::pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
    };
    const QStringList week{QStringLiteral("--slot"), QStringLiteral("A"), QStringLiteral("--month"), QStringLiteral("6"),
                           QStringLiteral("--year"), QStringLiteral("2026")};

    // A new user's first command lays the folder out, as the program's first start would.
    ASSERT_EQ(run(QStringList{QStringLiteral("set-day")} + week + QStringList{QStringLiteral("--day"), QStringLiteral("1"), QStringLiteral("开会")}).first, 0);
    // The first command made both databases and the default background.
    for (const char *file : {"/Data/UserData.db", "/Data/loginstr.db", "/source/DeskTopBG/A1.bmp"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(file))) << file;
    // lay-out-folder on a laid-out folder exits 0 and prints nothing.
    EXPECT_EQ(run({QStringLiteral("lay-out-folder"), folder}), std::pair(0, QString())); // nothing is made again
    EXPECT_TRUE(run(QStringList{QStringLiteral("week")} + week).second.contains(QStringLiteral("开会")));
    EXPECT_EQ(DayNote(test::NotesInspector(folder + QStringLiteral("/Data/UserData.db")).memo(QStringLiteral("tb_A"), QStringLiteral("20266"), 0)).plainText(),
              QStringLiteral("开会"));
}

TEST(Cli, RtfToTextAndRoundTrip)
{
    TAVI_REQUIRE_TESTDATA("rtf");
    const QString file = test::rtfCorpusDir() + QStringLiteral("/re-src-newnote.rtf");
    const CliRun text = cli({QStringLiteral("rtf-to-text"), file});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, QStringLiteral("新建笔记---无内容\n"));
    const CliRun rtf = cli({QStringLiteral("rtf-roundtrip"), file});
    // The round trip writes RTF with the ansicpg936 header.
    EXPECT_TRUE(rtf.out.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg936")));

    const CliRun missing = cli({QStringLiteral("rtf-to-text"), QStringLiteral("/no/such/file.rtf")});
    EXPECT_NE(missing.exitCode, 0);
    // A missing input fails, and the error names its path.
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/no/such/file.rtf")));
}

TEST(Cli, WeekPrintsTheSixBoxesUnderTheirHeadings)
{
    test::ProgramFolderFixture folder;
    // Box 1 holds RTF with escaped bytes, box 6 CRLF-separated plain text, boxes 2 to 5 nothing.
    test::NotesInspector(folder.databasePath())
        .insertWeek(QStringLiteral("tb_C"), QStringLiteral("20263"),
                    WeekMemos{"{\\rtf1\\ansi\\ansicpg936 \\'bf\\'aa\\'bb\\'e1\\par}", {}, {}, {}, {}, "plain\r\nlines"});
    const CliRun run = cli({QStringLiteral("week"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"),
                         QStringLiteral("C"), QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--year"),
                         QStringLiteral("2026")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each heading line is followed by its box's lines, a blank line between boxes and none after
    // the last; the stored CRLF comes out as LF.
    EXPECT_EQ(run.out, QStringLiteral("星期一\n开会\n\n星期二\n\n星期三\n\n星期四\n\n星期五\n\n星期六\nplain\nlines\n"));

    const CliRun badSlot = cli({QStringLiteral("week"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"),
                             QStringLiteral("F"), QStringLiteral("--month"), QStringLiteral("3")});
    // Slot F is outside A to E, a usage error.
    EXPECT_EQ(badSlot.exitCode, 2);
    QTemporaryDir damaged;
    ASSERT_TRUE(QDir().mkpath(damaged.filePath(QStringLiteral("Data"))));
    QFile junk(damaged.filePath(QStringLiteral("Data/UserData.db")));
    // A Data/UserData.db that is not a database must give exit 1 and say it cannot be opened.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly) && junk.write("not a database") > 0);
    junk.close();
    const CliRun noDatabase = cli({QStringLiteral("week"), QStringLiteral("--folder"), damaged.path(), QStringLiteral("--slot"),
                                QStringLiteral("A"), QStringLiteral("--month"), QStringLiteral("1")});
    EXPECT_EQ(noDatabase.exitCode, 1);
    EXPECT_TRUE(noDatabase.err.contains(QStringLiteral("cannot open the notes database")));
}

TEST(Cli, ExportWritesWhatTheExportCommandWrites)
{
    test::ProgramFolderFixture folder;
    test::NotesInspector(folder.databasePath())
        .insertWeek(QStringLiteral("tb_A"), QStringLiteral("20261"),
                    WeekMemos{QByteArray(), "two\r\nlines", QByteArray(), QByteArray(), QByteArray(), "{\\rtf1 \\u-10179?\\u-9047?\\par}"});
    const QString out = folder.folder() + QStringLiteral("week.txt");
    // The lowercase slot a is accepted like A.
    const CliRun run = cli({QStringLiteral("export"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"),
                            QStringLiteral("a"), QStringLiteral("--month"), QStringLiteral("1"), QStringLiteral("--year"),
                            QStringLiteral("2026"), out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are compared raw: CRLF line ends, a heading line before each box, an empty line
    // for each empty box.
    EXPECT_EQ(file.readAll(), QByteArray("\xD0\xC7\xC6\xDA\xD2\xBB\r\n\r\n"
                                         "\xD0\xC7\xC6\xDA\xB6\xFE\r\ntwo\r\nlines\r\n"
                                         "\xD0\xC7\xC6\xDA\xC8\xFD\r\n\r\n"
                                         "\xD0\xC7\xC6\xDA\xCB\xC4\r\n\r\n"
                                         "\xD0\xC7\xC6\xDA\xCE\xE5\r\n\r\n"
                                         "\xD0\xC7\xC6\xDA\xC1\xF9\r\n\x94\x39\xDA\x33\r\n"));
    const CliRun unwritable = cli({QStringLiteral("export"), QStringLiteral("--folder"), folder.folder(),
                                   QStringLiteral("--slot"), QStringLiteral("A"), QStringLiteral("--month"),
                                   QStringLiteral("1"), folder.folder() + QStringLiteral("none/x.txt")});
    // An output path in a folder that does not exist fails with exit 1 and names the path.
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("none/x.txt")));
}

TEST(Cli, CreateDatabaseNeverOverwrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserData.db"));
    EXPECT_EQ(cli({QStringLiteral("create-database"), path}).exitCode, 0);
    // The new database file is owner read and write only, 0600.
    EXPECT_EQ(modeOf(path), 0600u);
    NotesDatabase dm;
    ASSERT_TRUE(dm.open(path));
    EXPECT_FALSE(dm.readWeek(test::weekKey(5, QStringLiteral("20261"))).has_value());
    // A second create-database on the same path exits 1 instead of overwriting.
    EXPECT_EQ(cli({QStringLiteral("create-database"), path}).exitCode, 1);
}

TEST(Cli, PictureCommands)
{
    TAVI_REQUIRE_TESTDATA("images");
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("Sea.JPG"));
    ASSERT_TRUE(QFile::copy(test::testDataDir() + QStringLiteral("/images/jpeg/good/hopper.jpg"), jpeg));
    const CliRun converted = cli({QStringLiteral("to-bmp"), jpeg});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    // to-bmp writes Sea.bmp beside the input, whatever the case of its extension, and prints that
    // path.
    EXPECT_EQ(converted.out, dir.filePath(QStringLiteral("Sea.bmp")) + u'\n');
    // An input that does not exist gives exit 1.
    EXPECT_EQ(cli({QStringLiteral("to-bmp"), dir.filePath(QStringLiteral("x.png"))}).exitCode, 1);

    const QString week = dir.filePath(QStringLiteral("week"));
    QDir().mkpath(week);
    // The week folder holds 1.txt for content-picture to read as Monday's text.
    QFile monday(week + QStringLiteral("/1.txt"));
    ASSERT_TRUE(monday.open(QIODevice::WriteOnly));
    monday.write("开会");
    monday.close();
    const QString content = dir.filePath(QStringLiteral("Content.bmp"));
    EXPECT_EQ(cli({QStringLiteral("content-picture"), week, content}).exitCode, 0);

    // hopper (128 x 128) is no taller than the content, so it is laid into the content picture.
    const QString mixed = dir.filePath(QStringLiteral("m.bmp"));
    EXPECT_EQ(cli({QStringLiteral("blend"), content, dir.filePath(QStringLiteral("Sea.bmp")), mixed}).exitCode, 0);
    // A 54-byte header plus 650 x 450 pixels at 4 bytes each: 54 + 1,170,000 = 1,170,054 bytes.
    EXPECT_EQ(QFileInfo(mixed).size(), 54 + 650 * 450 * 4);
    const CliRun sameSize = cli({QStringLiteral("blend"), content, content, mixed});
    // Blending the content picture with itself fails, and the reason mentions 50 pixels.
    EXPECT_EQ(sameSize.exitCode, 1);
    EXPECT_TRUE(sameSize.err.contains(QStringLiteral("50 pixels")));

    const QString wide = dir.filePath(QStringLiteral("wide.bmp"));
    EXPECT_EQ(cli({QStringLiteral("load-bmp"), content, wide}).exitCode, 0);
    // load-bmp writes a picture of the same size.
    EXPECT_EQ(QFileInfo(wide).size(), 54 + 650 * 450 * 4);
    const CliRun blended = cli({QStringLiteral("blend"), content, content, mixed, QStringLiteral("--weight"),
                                QStringLiteral("x")});
    // A non-numeric --weight is a usage error.
    EXPECT_EQ(blended.exitCode, 2);
}

TEST(Cli, ApplyWithoutAnyDesktopSaysWhyAndWhereThePictureIs)
{
    test::ProgramFolderFixture folder;
    // A 700 x 480, 24-bit background is written as A1.bmp.
    Bitmap background(700, 480, 24);
    writeBmp(folder.folder() + QStringLiteral("source/DeskTopBG/A1.bmp"), background);
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // Without display, desktop or session-bus variables no wallpaper setter can work.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "DBUS_SESSION_BUS_ADDRESS"})
        bare.remove(QString::fromLatin1(name));
    const CliRun run = cli({QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder()}, bare);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("No way of setting the wallpaper worked"))) << run.err.toStdString();
    const QString mix = folder.folder() + QStringLiteral("source/DeskTopBG/Mix.bmp");
    // The failure names Mix.bmp, which was still written, as a 24-bit picture.
    EXPECT_TRUE(run.err.contains(mix));
    EXPECT_EQ(readBmp(mix).bitsPerPixel(), 24);
}

// The login's redraw draws the weekday headings as the program does: in
// English for an English user, else exactly the Chinese ones.
TEST(Cli, ApplyDrawsTheHeadingsInTheUsersLanguage)
{
    test::ProgramFolderFixture folder;
    writeBmp(folder.folder() + QStringLiteral("source/DeskTopBG/A1.bmp"), Bitmap(700, 480, 24));
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "DBUS_SESSION_BUS_ADDRESS"})
        bare.remove(QString::fromLatin1(name));
    std::map<std::string, QByteArray> drawn;
    // Content.bmp is read after each language's apply; C.UTF-8 and zh_CN.UTF-8 must give the same
    // bytes and en_US.UTF-8 different ones.
    for (const char *language : {"C.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"}) {
        bare.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(language));
        cli({QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder()}, bare);
        drawn[language] = readWholeFile(folder.folder() + QStringLiteral("source/DeskTopBG/Content.bmp"));
    }
    EXPECT_FALSE(drawn["C.UTF-8"].isEmpty());
    EXPECT_EQ(drawn["zh_CN.UTF-8"], drawn["C.UTF-8"]);
    EXPECT_NE(drawn["en_US.UTF-8"], drawn["C.UTF-8"]);
}

// The login's redraw: the background of the last apply, never the list's next
// one; nothing at all before a first apply or with "自动更新壁纸" off.
TEST(Cli, ApplyRefreshRedrawsOnTheLastAppliedBackgroundOnlyWhenFollowing)
{
    test::ProgramFolderFixture folder;
    const QString pictures = folder.folder() + QStringLiteral("source/DeskTopBG/");
    // Each picture is one colour; BMP rows hold blue, green, red, so c 0 takes the blue part.
    for (const auto &[name, colour] : {std::pair("red.bmp", qRgb(255, 0, 0)), {"blue.bmp", qRgb(0, 0, 255)}}) {
        Bitmap picture(700, 480, 24);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 700; ++x)
                for (int c = 0; c < 3; ++c)
                    picture.row(y)[3 * x + c] = std::uint8_t(c == 0 ? qBlue(colour) : c == 1 ? qGreen(colour) : qRed(colour));
        writeBmp(pictures + QLatin1String(name), picture);
    }
    // An X session whose only setter is a feh that accepts everything.
    QTemporaryDir bin;
    const QString feh = bin.filePath(QStringLiteral("feh"));
    QFile script(feh);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A script that exits 0 at once stands in for feh.
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment x11 = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        x11.remove(QString::fromLatin1(name));
    // DISPLAY :99 with the script first on PATH leaves feh as the one working setter.
    x11.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    x11.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bin.filePath(QStringLiteral("no-bus"))); // no portal, at once
    x11.insert(QStringLiteral("PATH"), bin.path() + u':' + x11.value(QStringLiteral("PATH")));
    const QStringList refresh{QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--refresh")};
    const QString mix = pictures + QStringLiteral("Mix.bmp");
    const QString list = folder.folder() + QStringLiteral("Data/BGPicList.ini");

    // Before any apply, a refresh draws nothing and still exits 0.
    CliRun run = cli(refresh, x11);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("nothing redrawn: the week has never been applied to the desktop\n"));
    EXPECT_FALSE(QFile::exists(mix));

    // The fourth line names red.bmp, the background this apply uses.
    writeLineFile(list, {"A1.bmp", "A1.bmp", "blue.bmp", "red.bmp"});
    run = cli({QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder()}, x11);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("wallpaper set by feh"))) << run.out.toStdString();
    // The list's next background is blue now; the redraw keeps red.
    writeLineFile(list, {"A1.bmp", "A1.bmp", "red.bmp", "blue.bmp"});
    QFile::remove(mix);
    run = cli(refresh, x11);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Pixel (690, 470) must be mostly red, so the redraw used red and not the list's blue.
    const QRgb corner = readBmp(mix).pixel(690, 470);
    EXPECT_GT(qRed(corner), 200);
    EXPECT_LT(qBlue(corner), 60);
    // The refresh leaves the list as it was.
    EXPECT_EQ(readLineFile(list)->value(3), QStringLiteral("blue.bmp"));

    const QString setting = folder.folder() + QStringLiteral("Data/AutoWallpaper.ini");
    QStringList lines = *readLineFile(setting);
    // A first line of 0 turns the automatic wallpaper setting off.
    lines[0] = QStringLiteral("0");
    writeLineFile(setting, lines);
    QFile::remove(mix);
    run = cli(refresh, x11);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("nothing redrawn: \"自动更新壁纸\" is off\n"));
    EXPECT_FALSE(QFile::exists(mix));
}

// --screens composes for the monitors given: one picture each at its pixels; a malformed list is a usage error.
TEST(Cli, ApplyComposesForTheScreensGiven)
{
    test::ProgramFolderFixture folder;
    writeBmp(folder.folder() + QStringLiteral("source/DeskTopBG/A1.bmp"), Bitmap(700, 480, 24));
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "DBUS_SESSION_BUS_ADDRESS"})
        bare.remove(QString::fromLatin1(name));
    const QStringList apply{QStringLiteral("apply"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--screens")};
    EXPECT_EQ(cli(apply + QStringList{QStringLiteral("2560x1440@2,1280x1024")}, bare).exitCode, 1); // pictures made, not set
    const QString pictures = folder.folder() + QStringLiteral("source/DeskTopBG/");
    // Each monitor gets its own picture at its full pixel size, Mix.bmp for the first and
    // Mix-2.bmp for the second; scale 2 does not shrink the first.
    for (const auto &[name, size] : {std::pair{"Mix.bmp", QSize(2560, 1440)}, std::pair{"Mix-2.bmp", QSize(1280, 1024)}}) {
        const Bitmap written = readBmp(pictures + QString::fromLatin1(name));
        EXPECT_EQ(QSize(written.width(), written.height()), size) << name;
    }
    // A malformed list is refused with exit 2 and the format message.
    const CliRun wrong = cli(apply + QStringList{QStringLiteral("2560x1440@")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--screens is written WxH[@SCALE][+X+Y],..."))) << wrong.err.toStdString();
}

namespace {

QString legacyMdb()
{
    return test::testDataDir() + QStringLiteral("/mdb/UserData-legacy.mdb");
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QStringList importArgs(const QString &folder, const QString &file, bool replace = false)
{
    QStringList args{QStringLiteral("import-mdb"), QStringLiteral("--folder"), folder, file};
    // --replace goes right after the command word.
    if (replace)
        args.insert(1, QStringLiteral("--replace"));
    return args;
}

} // namespace

TEST(CliImportMdb, EveryValueArrivesByteForByteAndTheWeekShowsIt)
{
    TAVI_REQUIRE_TESTDATA("mdb");
    // Reports rows and values per table, e.g. 2 rows and 13 values for tb_A.
    QTemporaryDir dir; // a folder without Data/: the import makes the database
    const QByteArray sourceBefore = sha256Hex(test::readFileBytes(legacyMdb()));
    const CliRun run = cli(importArgs(dir.path(), legacyMdb()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("tb_A: 2 rows, 13 values")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("tb_E: 0 rows, 0 values")));
    EXPECT_EQ(sha256Hex(test::readFileBytes(legacyMdb())), sourceBefore); // never changed

    const auto expected = test::readManifest(test::testDataDir() + QStringLiteral("/mdb/UserData-legacy.expected.tsv"));
    // The manifest holds 36 rows, one per table, row and column.
    ASSERT_TRUE(expected && expected->size() == 36u);
    Database db(dir.path() + QStringLiteral("/Data/UserData.db"));
    for (const test::ManifestRow &value : *expected) {
        const QString where = value[QStringLiteral("table")] + u' ' + value[QStringLiteral("row")] + u' '
            + value[QStringLiteral("column")];
        // The row is picked by offset in ID order; column and table come from the manifest into
        // the SQL text.
        Statement select(db, QStringLiteral("select YearMonthStr, %1 from %2 order by ID limit 1 offset %3")
                                 .arg(value[QStringLiteral("column")], value[QStringLiteral("table")],
                                      value[QStringLiteral("row")]));
        ASSERT_TRUE(select.next()) << where.toStdString();
        EXPECT_EQ(QString::fromUtf8(select.bytes(0)), value[QStringLiteral("YearMonthStr")]);
        if (value[QStringLiteral("kind")] == QLatin1String("NULL")) {
            EXPECT_TRUE(select.isNull(1)) << where.toStdString();
            continue;
        }
        ASSERT_FALSE(select.isNull(1)) << where.toStdString();
        // Each value is checked by length and SHA-256 of its stored bytes against the manifest's
        // gbk columns, so the GBK bytes must be stored unchanged.
        EXPECT_EQ(select.bytes(1).size(), value[QStringLiteral("gbk_bytes")].toInt()) << where.toStdString();
        EXPECT_EQ(sha256Hex(select.bytes(1)), value[QStringLiteral("sha256_gbk")].toLatin1()) << where.toStdString();
    }

    // Through the program's own week load: every short note shows its expected
    // text, but of two rows with one key only the first.
    int checked = 0;
    for (const auto &[slot, month, year] : {std::tuple{"A", "6", "2026"}, {"A", "12", "2026"}, {"B", "6", "2026"},
                                            {"C", "6", "2026"}, {"D", "1", "2025"}}) {
        const CliRun week = cli({QStringLiteral("week"), QStringLiteral("--folder"), dir.path(), QStringLiteral("--slot"),
                                 QLatin1String(slot), QStringLiteral("--month"), QLatin1String(month),
                                 QStringLiteral("--year"), QLatin1String(year)});
        ASSERT_EQ(week.exitCode, 0);
        const QString key = QLatin1String(year) + QLatin1String(month);
        for (const test::ManifestRow &value : *expected) {
            const QString text = value[QStringLiteral("plain_text_escaped")];
            // Only this week's rows with a short plain text are checked; "(long)" marks texts left
            // out.
            if (value[QStringLiteral("table")] != QStringLiteral("tb_") + QLatin1String(slot)
                || value[QStringLiteral("YearMonthStr")] != key || text.isEmpty() || text == QLatin1String("(long)"))
                continue;
            ++checked;
            const bool secondOfTwo = value[QStringLiteral("table")] == QLatin1String("tb_C")
                && value[QStringLiteral("row")] == QLatin1String("1");
            QString shown = text;
            // The manifest escapes newlines and backslashes; they are turned back before searching
            // the output.
            shown.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            EXPECT_EQ(week.out.contains(shown), !secondOfTwo) << shown.toStdString() << "\nin\n" << week.out.toStdString();
        }
    }
    EXPECT_EQ(checked, 13);
}

TEST(CliImportMdb, DamagedOrForeignFilesAreCleanErrorsThatWriteNothing)
{
    TAVI_REQUIRE_TESTDATA("mdb");
    QTemporaryDir dir;
    const QByteArray legacy = test::readFileBytes(legacyMdb());
    // Plain text, an empty file, the first 4 KiB, half the file, and the file with everything past
    // 8 KiB overwritten with 0xFF bytes.
    const std::pair<const char *, QByteArray> sources[] = {
        {"text.mdb", QByteArray("这不是数据库\r\n").repeated(500)},
        {"empty.mdb", QByteArray()},
        {"head.mdb", legacy.left(4096)},
        {"half.mdb", legacy.left(legacy.size() / 2)},
        {"catalog-gone.mdb", legacy.left(8192) + QByteArray(legacy.size() - 8192, '\xFF')},
    };
    for (const auto &[name, bytes] : sources) {
        const QString source = dir.filePath(QLatin1String(name));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QString target = dir.filePath(QStringLiteral("target-") + QLatin1String(name));
        const CliRun run = cli(importArgs(target, source));
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tavi-cli: nothing imported: "))) << run.err.toStdString();
        // No database may appear in the target folder for any of them.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Data/UserData.db"))) << name;
    }
    const CliRun missing = cli(importArgs(dir.path(), dir.filePath(QStringLiteral("none.mdb"))));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.mdb is not a file")));
    // import-mdb without a file is a usage error.
    EXPECT_EQ(cli({QStringLiteral("import-mdb")}).exitCode, 2); // no file
}

TEST(CliImportMdb, ASecondImportIsRefusedUnlessItReplaces)
{
    TAVI_REQUIRE_TESTDATA("mdb");
    test::ProgramFolderFixture folder;
    ASSERT_EQ(cli(importArgs(folder.folder(), legacyMdb())).exitCode, 0);
    const auto rowCount = [&] {
        Database db(folder.databasePath());
        Statement count(db, QStringLiteral("select count(*) from tb_A"));
        count.next();
        return count.integer(0);
    };
    const CliRun refused = cli(importArgs(folder.folder(), legacyMdb()));
    // Exit 5 names every month the import would overwrite as table and key, and mentions
    // --replace.
    EXPECT_EQ(refused.exitCode, 5);
    for (const char *key : {"tb_A 20266", "tb_A 202612", "tb_B 20266", "tb_C 20266", "tb_D 20251"})
        EXPECT_TRUE(refused.err.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--replace")));
    EXPECT_EQ(rowCount(), 2);

    const CliRun replaced = cli(importArgs(folder.folder(), legacyMdb(), true));
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.contains(QStringLiteral("replaced the notes of 5 months")));
    // tb_A still holds 2 rows after --replace, not 4: the months are replaced, not added.
    EXPECT_EQ(rowCount(), 2);
}

// Notes from before they were kept to their user: a command on the folder,
// like the program's start, takes every right of group and others below
// Data/ and source/DeskTopBG/, and follows no link and leaves another user's
// files alone.
TEST(Cli, CommandsKeepTheProgramFolderToItsUser)
{
    test::ProgramFolderFixture folder;
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("elsewhere.txt"));
    // Running as root changes what happens to theirs.txt below.
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(QDir(folder.folder()).mkpath(QStringLiteral("Data/backups")));
    for (const QString &file : {folder.folder() + "Data/backups/UserData-2026-06-01.db", folder.folder() + "source/DeskTopBG/Mix.Jpg",
                                folder.folder() + "Data/theirs.txt", elsewhere}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // A link inside Data/ to a file outside the folder.
    ASSERT_TRUE(QFile::link(elsewhere, folder.folder() + "Data/link.txt"));
    // Each entry is set to before, then one reading command must leave after: group and other bits
    // removed, owner bits kept, e.g. 0664 becomes 0600 and 0444 becomes 0400.
    const struct {
        const char *path;
        mode_t before, after;
    } entries[] = {
        {"Data", 0755, 0700},
        {"Data/UserData.db", 0644, 0600},
        {"Data/backups", 0775, 0700},
        {"Data/backups/UserData-2026-06-01.db", 0664, 0600},
        {"Data/theirs.txt", 0644, mode_t(root ? 0644 : 0600)}, // another user's once root gives it away
        {"source/DeskTopBG", 0755, 0700},
        {"source/DeskTopBG/Mix.Jpg", 0444, 0400}, // a file kept read-only stays so
    };
    for (const auto &e : entries)
        ASSERT_EQ(::chmod(QFile::encodeName(folder.folder() + e.path).constData(), e.before), 0) << e.path;
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0644), 0);
    // As root, theirs.txt is handed to another owner, so its 0644 must stay.
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(folder.folder() + "Data/theirs.txt").constData(), 65534, 65534), 0);
    }

    // week only reads the notes, yet the modes below must have changed.
    EXPECT_EQ(cli({QStringLiteral("week"), QStringLiteral("--folder"), folder.folder(), QStringLiteral("--slot"),
                   QStringLiteral("A"), QStringLiteral("--month"), QStringLiteral("6")})
                  .exitCode,
              0);
    for (const auto &e : entries)
        EXPECT_EQ(modeOf(folder.folder() + e.path), e.after) << e.path;
    // The file outside, reached through the link, must keep 0644.
    EXPECT_EQ(modeOf(elsewhere), 0644u) << "the link was followed";
}
