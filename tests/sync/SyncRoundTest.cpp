// Sync rounds against a real Radicale on 127.0.0.1: two folders meeting
// through it, conflicts kept as marked versions, another program's edit,
// a day cleared, a year of notes, and a server that goes away.
#include "sync/SyncEngine.h"
#include "notes/DailyBackup.h"
#include "notes/WeekHistory.h"
#include "storage/Database.h"
#include "tests/sync/FaultProxy.h"
#include "tests/sync/SyncReplica.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace tavi;
using namespace tavi::test;

namespace {

// Two weeks in different months, so one round carries several weeks; reports count days, e.g.
// three filled days across both weeks give uploaded 3 in the first test.
const WeekKey kWeek = WeekKey::of(2026, 12, 1).value();
const WeekKey kOther = WeekKey::of(2026, 11, 5).value();

class SyncRound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own Radicale; a start that fails ends the test with the server's
        // error text.
        ASSERT_TRUE(server.start()) << server.error().toStdString();
    }
    RadicaleServer server;
};

TEST_F(SyncRound, TwoFoldersMeetThroughTheServerFormattingIncluded)
{
    SyncReplica a, b;
    WeekNote week = a.store->load(kWeek);
    // Day 1 gets raw RTF bytes rather than plain text, so B's stored bytes can be compared with
    // A's exactly.
    week[0] = DayNote(QByteArray(R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fcharset134 SimSun;}}\f0\fs18 )"
                                 R"({\b bold}\cf1 meeting\par})"));
    week[5] = DayNote::fromPlainText(QStringLiteral("周末\n两行"));
    a.store->store(kWeek, week);
    a.setDay(kOther, 3, QStringLiteral("十一月"));

    // Days 1 and 6 of kWeek and day 3 of kOther hold text, hence three uploads.
    EXPECT_EQ(a.sync(server.url()).uploaded, 3);
    // B names the calendar itself: it is used as it is.
    const QUrl calendar = server.url().resolved(QUrl(QStringLiteral("/anna/tavi-weekly/")));
    // B starts empty, so every entry A uploaded counts as a download.
    EXPECT_EQ(b.sync(calendar).downloaded, 3);
    for (int day : {1, 6})
        EXPECT_EQ(b.dayStored(kWeek, day), a.dayStored(kWeek, day)) << day; // the RTF itself travelled
    EXPECT_EQ(b.dayText(kOther, 3), QStringLiteral("十一月"));

    // B edits one day and clears another; A follows.
    b.setDay(kWeek, 1, QStringLiteral("改过了"));
    b.setDay(kOther, 3, {});
    const SyncReport pushed = b.sync(calendar);
    // Only day 1 got new text, one upload; the cleared kOther day 3 is counted apart, as one
    // deletion on the server.
    EXPECT_EQ(pushed.uploaded, 1);
    EXPECT_EQ(pushed.deletedOnServer, 1);
    a.sync(server.url());
    EXPECT_EQ(a.dayText(kWeek, 1), QStringLiteral("改过了"));
    EXPECT_TRUE(a.dayText(kOther, 3).isEmpty());
    // Quiet: nothing more moves either way.
    for (SyncReplica *replica : {&a, &b}) {
        // Each replica syncs through the same URL it used before: A the server root, B the
        // calendar.
        const SyncReport quiet = replica->sync(replica == &a ? server.url() : calendar);
        // The four counts are summed, so any movement at all fails the check.
        EXPECT_EQ(quiet.uploaded + quiet.downloaded + quiet.deletedOnServer + quiet.conflicts, 0);
    }
}

TEST_F(SyncRound, BothSidesEditTheSameDayTheNewerWinsTheOtherIsAMarkedVersion)
{
    struct Case {
        const char *name;
        int olderFirst;    // 1: the older edit is synced first
        bool laterElsewhere; // A writes another day of the week after B's edit: the day's time counts, not the week's
    };
    // Case one: A (older) syncs first and B meets the conflict; case two: B goes first and A meets
    // it; case three: like one, but A also writes day 5 later.
    for (const Case &c : {Case{"older synced first", 1, false}, Case{"newer synced first", 0, false},
                          Case{"older side writes the week later", 1, true}}) {
        SCOPED_TRACE(c.name);
        // Each case has a fresh server, so entries of earlier cases are not on it.
        RadicaleServer fresh;
        ASSERT_TRUE(fresh.start());
        SyncReplica a, b;
        a.setDay(kWeek, 2, QStringLiteral("共同的"));
        a.sync(fresh.url());
        b.sync(fresh.url());
        a.clock.at_ = a.clock.at_.addSecs(60);
        // A's clock is 60 s and B's 120 s past the shared start, so B's day-2 edit is the later
        // one in every case.
        b.clock.at_ = b.clock.at_.addSecs(120); // B's edit is the newer
        a.setDay(kWeek, 2, QStringLiteral("A 的"));
        b.setDay(kWeek, 2, QStringLiteral("B 的"));
        if (c.laterElsewhere) {
            // A's clock jumps 600 s further and A writes day 5, so A's week is newer overall while
            // its day-2 edit stays older; B must still win day 2.
            a.clock.at_ = a.clock.at_.addSecs(600);
            a.setDay(kWeek, 5, QStringLiteral("A 后来写的"));
        }
        SyncReplica &first = c.olderFirst ? a : b, &second = c.olderFirst ? b : a;
        first.sync(fresh.url());
        // Only the replica syncing second finds the server changed under its own edit, so it alone
        // reports the conflict.
        EXPECT_EQ(second.sync(fresh.url()).conflicts, 1);
        // first syncs again to take the resolved week, after which both replicas must agree.
        first.sync(fresh.url());
        EXPECT_EQ(a.dayText(kWeek, 2), QStringLiteral("B 的"));
        EXPECT_EQ(b.dayText(kWeek, 2), QStringLiteral("B 的"));
        EXPECT_EQ(b.dayText(kWeek, 5), c.laterElsewhere ? QStringLiteral("A 后来写的") : QString());
        // The loser is kept, marked, where the conflict was found.
        bool kept = false;
        // Only second's versions are searched; memos[1] holds day 2, whose plain text must be A's
        // losing edit.
        for (const WeekVersion &version : second.store->versions(kWeek))
            kept = kept || (version.mark == VersionMark::SyncConflict && DayNote(version.memos[1]).plainText() == QStringLiteral("A 的"));
        EXPECT_TRUE(kept);
    }
}

TEST_F(SyncRound, ADayClearedOnOneSideAndWrittenOnTheOtherKeepsTheWriting)
{
    SyncReplica a, b;
    a.setDay(kWeek, 5, QStringLiteral("原来"));
    a.sync(server.url());
    b.sync(server.url());
    a.setDay(kWeek, 5, {});
    b.setDay(kWeek, 5, QStringLiteral("补充了"));
    // A's clearing reaches the server first, as one deletion.
    EXPECT_EQ(a.sync(server.url()).deletedOnServer, 1);
    // B's write, made on the old text, is still uploaded although the server no longer has that
    // day.
    EXPECT_EQ(b.sync(server.url()).uploaded, 1);
    // A syncs again and takes B's text over its own clearing.
    a.sync(server.url());
    EXPECT_EQ(a.dayText(kWeek, 5), QStringLiteral("补充了"));
    EXPECT_EQ(b.dayText(kWeek, 5), QStringLiteral("补充了"));
}

TEST_F(SyncRound, ATokenTheServerForgotListsEverythingAndNoticesWhatWentMeanwhile)
{
    SyncReplica a, b;
    a.setDay(kWeek, 2, QStringLiteral("留下"));
    a.setDay(kWeek, 3, QStringLiteral("将被删除"));
    a.sync(server.url());
    b.sync(server.url());
    // Writes the given token into the replica's saved collection state inside one store
    // transaction.
    const auto forget = [](SyncReplica &replica, const QString &token) {
        replica.store->runInTransaction([token](Database &db) {
            SyncCollection state = SyncState::collection(db);
            state.syncToken = token;
            SyncState::setCollection(db, state);
        });
    };
    forget(b, QStringLiteral("http://radicale.org/ns/sync/") + QString(64, u'0'));
    // Day 3 is removed on A and on the server while B holds the unusable token, so B must notice
    // the removal without the changes the token would have named.
    a.setDay(kWeek, 3, {});
    a.sync(server.url());
    b.sync(server.url());
    EXPECT_EQ(b.dayText(kWeek, 2), QStringLiteral("留下"));
    EXPECT_EQ(b.dayText(kWeek, 3), QString());
    // A new token is kept, so the next round asks for changes again instead of the whole calendar.
    QString token;
    // Read back inside a transaction on B's store, the same way the lambda wrote it.
    b.store->runInTransaction([&token](Database &db) { token = SyncState::collection(db).syncToken; });
    EXPECT_TRUE(token.startsWith(QStringLiteral("http://radicale.org/ns/sync/")) && !token.endsWith(QString(64, u'0')))
        << token.toStdString();
}

TEST_F(SyncRound, ARestoredCopyIsThisFoldersNewestWritingEverywhere)
{
    SyncReplica a, b;
    const WeekKey later = WeekKey::of(2026, 12, 3).value();
    a.setDay(kWeek, 1, QStringLiteral("复原的"));
    a.sync(server.url());
    // Pending saves are flushed before the database file is copied, so the copy holds day 1's
    // first text.
    a.store->flush();
    const QDate copyDay(2026, 12, 6);
    // The copy goes where dailyBackupPath puts the backup for copyDay, so restoreBackup finds it
    // by that day.
    Database(a.store->paths().database).backUpTo(dailyBackupPath(a.store->paths().backups, copyDay));
    // A's later edits come 600 s after the copy, so the copy is older than what the server then
    // holds.
    a.clock.at_ = a.clock.at_.addSecs(600);
    a.setDay(kWeek, 1, QStringLiteral("后来写错的"));
    a.setDay(later, 2, QStringLiteral("复本之后的一周"));
    a.sync(server.url());
    b.sync(server.url());
    // B writes day 3 60 s after A's clock, a day the copy never had.
    b.clock.at_ = a.clock.at_.addSecs(60);
    b.setDay(kWeek, 3, QStringLiteral("乙在这期间写的"));
    b.sync(server.url());

    // The restore happens an hour later on A's clock, so its text must win over the server's later
    // text on both sides.
    a.clock.at_ = a.clock.at_.addSecs(3600);
    a.whileClosed([&](const NotesPaths &paths) {
        SyncState::carryOver(paths.database, NotesStore::restoreBackup(paths, copyDay, a.clock));
    });
    a.sync(server.url());
    b.sync(server.url());
    for (SyncReplica *replica : {&a, &b}) {
        EXPECT_EQ(replica->dayText(kWeek, 1), QStringLiteral("复原的"));
        EXPECT_EQ(replica->dayText(later, 2), QString()); // the copy had no such week
        EXPECT_EQ(replica->dayText(kWeek, 3), QStringLiteral("乙在这期间写的")); // the copy had nothing there either
    }
}

TEST_F(SyncRound, AnotherProgramsEditOfTheTextIsTakenAndTheFormattedStateKept)
{
    SyncReplica a;
    a.setDay(kWeek, 4, QStringLiteral("原来的"));
    a.sync(server.url());
    // python3-caldav, the way a phone app changes a journal: the DESCRIPTION only.
    const QString script = QStringLiteral(R"(
import caldav, sys
client = caldav.DAVClient(url=sys.argv[1], username=sys.argv[2], password=sys.argv[3])
calendar = [c for c in client.principal().calendars() if c.name == "Tavi周记事本"][0]
entry = calendar.object_by_uid("tavi-2026-12-A-4")
entry.vobject_instance.vjournal.description.value = "手机上改的\n第二行"
entry.save()
)");
    // The script finds the calendar by its display name and the entry by its UID, changes only its
    // description and saves it back.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, server.url().toString(),
                                                      RadicaleServer::kUser, RadicaleServer::kPassword});
    // Waits up to 30 s; a non-zero exit prints the script's stderr.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    EXPECT_EQ(a.sync(server.url()).downloaded, 1);
    // The description's \n comes back as \r\n in the day's plain text.
    EXPECT_EQ(a.dayText(kWeek, 4), QStringLiteral("手机上改的\r\n第二行"));
    bool kept = false;
    // memos[3] is day 4; the text it held before the download must be kept as a version marked
    // ReplacedBySync.
    for (const WeekVersion &version : a.store->versions(kWeek))
        kept = kept || (version.mark == VersionMark::ReplacedBySync && DayNote(version.memos[3]).plainText() == QStringLiteral("原来的"));
    EXPECT_TRUE(kept);
    // Sent back as this program writes it, the entry is quiet again.
    const SyncReport quiet = a.sync(server.url());
    // Only downloads and conflicts must be zero; an upload in this round is allowed.
    EXPECT_EQ(quiet.downloaded + quiet.conflicts, 0);
}

TEST_F(SyncRound, AYearOfNotesPushedIsPulledWhole)
{
    SyncReplica a, fresh;
    // 12 months by 5 slots, every day box filled; the counts below, 12 * 5 * 6 = 360, rely on six
    // boxes per week.
    for (int month = 1; month <= 12; ++month)
        for (int slot = 1; slot <= 5; ++slot) {
            const WeekKey week = WeekKey::of(2025, month, slot).value();
            WeekNote notes;
            for (int day = 0; day < kDayBoxCount; ++day)
                notes[day] = DayNote::fromPlainText(QStringLiteral("%1月%2周%3日").arg(month).arg(slot).arg(day + 1));
            // Weeks go in by save, and one flush afterwards writes them before the engine reads.
            a.store->save(week, notes);
        }
    a.store->flush();
    std::vector<std::pair<int, int>> progress; // the sync window's status line while it runs
    // The callback records every (sent, total) pair the engine reports.
    a.engine->setProgress([&](int sent, int total) { progress.emplace_back(sent, total); });
    EXPECT_EQ(a.sync(server.url()).uploaded, 12 * 5 * 6);
    ASSERT_GT(progress.size(), 1u);
    // is_sorted on pairs compares sent first, then total, so progress may never step back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), std::pair(12 * 5 * 6, 12 * 5 * 6));
    EXPECT_EQ(fresh.sync(server.url()).downloaded, 12 * 5 * 6);
    // Slot 5, day 6 of January, July and December: month 7 must read 7月5周6日.
    for (int month : {1, 7, 12})
        EXPECT_EQ(fresh.dayText(WeekKey::of(2025, month, 5).value(), 6), QStringLiteral("%1月5周6日").arg(month));
}

TEST_F(SyncRound, AServerThatStopsLosesNothingAndMakesNoDuplicate)
{
    SyncReplica a;
    a.setDay(kWeek, 1, QStringLiteral("第一"));
    a.sync(server.url());
    // The second text is written before the server stops, so it is pending when the round fails.
    a.setDay(kWeek, 1, QStringLiteral("第二"));
    server.stop();
    try {
        // A failing round throws SyncFailure; reaching FAIL means the round returned normally.
        a.sync(server.url());
        FAIL() << "a round without a server succeeded";
    } catch (const SyncFailure &failure) {
        EXPECT_EQ(failure.kind(), SyncFailure::Kind::Unreachable);
        EXPECT_FALSE(failure.reason().isEmpty());
    }
    EXPECT_EQ(a.dayText(kWeek, 1), QStringLiteral("第二"));
    ASSERT_TRUE(server.start());
    // After the restart exactly one upload catches up.
    EXPECT_EQ(a.sync(server.url()).uploaded, 1);
    SyncReplica b;
    b.sync(server.url());
    EXPECT_EQ(b.dayText(kWeek, 1), QStringLiteral("第二"));
    // The calendar's folder in Radicale's storage must hold a single .ics file: the resent day
    // replaced the entry and added no second one.
    EXPECT_EQ(QDir(server.storage() + QStringLiteral("/collection-root/anna/tavi-weekly"))
                  .entryList({QStringLiteral("*.ics")}, QDir::Files)
                  .size(),
              1);
}

TEST_F(SyncRound, AWrongPasswordIsRefusedInWords)
{
    SyncReplica a;
    a.setDay(kWeek, 1, QStringLiteral("x"));
    try {
        a.sync(server.url(), QStringLiteral("falsch"));
        FAIL();
    } catch (const SyncFailure &failure) {
        EXPECT_EQ(failure.kind(), SyncFailure::Kind::Refused);
        // The reason must name the password in the program's own words.
        EXPECT_TRUE(failure.reason().contains(QStringLiteral("密码")));
    }
}

} // namespace

namespace {

// What a round makes of the server's error answers: each is told in words
// with its kind, nothing is lost, and the next round finishes the work.
TEST_F(SyncRound, ErrorAnswersAreToldAndTheNextRoundCatchesUp)
{
    // fault names an HTTP method, a status to answer with and how many times; an empty failure
    // means the round must end normally.
    struct Case {
        const char *name;
        FaultProxy::Fault fault;
        std::optional<SyncFailure::Kind> failure; // none: the round itself gets over it
        const char *words;
    };
    const Case cases[] = {
        {"412 on an upload: merged and sent again", {"PUT", 412, 1}, std::nullopt, ""},
        {"401 anywhere", {"REPORT", 401, 1}, SyncFailure::Kind::Refused, "密码"},
        {"404 for the calendar: found again", {"REPORT", 404, 1}, std::nullopt, ""},
        {"404 for the calendar twice", {"REPORT", 404, 2}, SyncFailure::Kind::Server, "404"},
        {"503 on an upload", {"PUT", 503, 1}, SyncFailure::Kind::Server, "503"},
        {"500 on the changes report", {"REPORT", 500, 1}, SyncFailure::Kind::Server, "500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RadicaleServer fresh;
        ASSERT_TRUE(fresh.start());
        // The proxy forwards to the fresh server's port; replica a talks only to the proxy.
        FaultProxy proxy(fresh.port());
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(proxy.port()));
        SyncReplica a;
        a.setDay(kWeek, 1, QStringLiteral("一"));
        a.sync(url); // the calendar is found and made before the faults begin
        // Day 2 is the pending change the faulty round must not lose.
        a.setDay(kWeek, 2, QStringLiteral("二"));
        proxy.faults = {c.fault};
        try {
            a.sync(url);
            EXPECT_FALSE(c.failure) << "no failure told";
        } catch (const SyncFailure &failure) {
            ASSERT_TRUE(c.failure) << failure.reason().toStdString();
            EXPECT_EQ(failure.kind(), *c.failure);
            EXPECT_TRUE(failure.reason().contains(QString::fromUtf8(c.words))) << failure.reason().toStdString();
        }
        // Each fault must have been answered exactly its times, e.g. two 404 answers in the
        // "twice" case.
        EXPECT_EQ(proxy.injected, c.fault.times);
        proxy.faults.clear();
        // A clean round after the faults are cleared must finish whatever the faulty one left.
        a.sync(url);
        SyncReplica b;
        // B reads from the server directly, not through the proxy, so it sees what actually
        // arrived.
        b.sync(fresh.url());
        EXPECT_EQ(b.dayText(kWeek, 1), QStringLiteral("一"));
        EXPECT_EQ(b.dayText(kWeek, 2), QStringLiteral("二"));
    }
}

} // namespace

namespace {

// A certificate the system does not trust is a clear failure, never passed over.
TEST(SyncRoundTls, AnUntrustedCertificateIsRefusedInWords)
{
    // Radicale serves TLS here with a self-signed certificate the system does not trust.
    RadicaleServer server(RadicaleServer::Transport::TlsSelfSigned);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    SyncReplica a;
    a.setDay(kWeek, 1, QStringLiteral("不该送出"));
    try {
        a.sync(server.url());
        FAIL() << "a round went through an untrusted certificate";
    } catch (const SyncFailure &failure) {
        EXPECT_EQ(failure.kind(), SyncFailure::Kind::Certificate);
        EXPECT_TRUE(failure.reason().contains(QStringLiteral("证书"))) << failure.reason().toStdString();
    }
    EXPECT_TRUE(QDir(server.storage()).entryList({QStringLiteral("*.ics")}, QDir::Files).isEmpty());
}

} // namespace
