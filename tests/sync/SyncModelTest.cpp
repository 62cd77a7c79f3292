// A seeded random mix of edits on two folders and sync rounds through a real
// Radicale, beside what sync promises: once quiet, both folders hold the same
// notes, and every day's text that was current at a round is either current
// or kept as a version in one of them, unless the user's own edit replaced
// it (typing replaces a state younger than ten minutes without a version).
// Versions are thinned once they were replaced seven days ago, so a long run
// checks what rounds saw in its last six days. TAVI_SYNC_MODEL_SEED (with
// TAVI_SYNC_MODEL_STEPS) runs one chosen seed, longer.
#include "notes/WeekHistory.h"
#include "tests/sync/SyncReplica.h"

#include <gtest/gtest.h>

#include <random>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace tavi;
using namespace tavi::test;

namespace {

using Seen = std::tuple<WeekKey, int, QString>; // week, day, text

const WeekKey kWeeks[] = {WeekKey::of(2026, 12, 1).value(), WeekKey::of(2026, 12, 2).value(),
                          WeekKey::of(2027, 1, 5).value()};
const char *const kTexts[] = {"", "a", "b", "会议", "周末\n两行", "c"};

void runSeed(unsigned seed, int steps)
{
    SCOPED_TRACE("seed " + std::to_string(seed) + " (TAVI_SYNC_MODEL_SEED=" + std::to_string(seed) + ")");
    RadicaleServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    std::mt19937 random(seed);
    SyncReplica a, b;
    SyncReplica *replicas[] = {&a, &b};
    std::map<Seen, QDateTime> seenAtRounds; // when a round last saw it
    std::set<Seen> replacedByTyping; // what the user's own edits replaced
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const auto round = [&](SyncReplica &replica) {
        for (const WeekKey &week : kWeeks)
            for (int day = 1; day <= kDayBoxCount; ++day)
                seenAtRounds[{week, day, replica.dayText(week, day)}] = replica.clock.at_;
        replica.sync(server.url());
    };
    for (int step = 0; step < steps; ++step) {
        SyncReplica &replica = *replicas[pick(2)];
        // Seconds apart: few states stand the ten minutes that have the
        // writer keep them by its own rule, so what is kept is what sync keeps.
        for (SyncReplica *each : replicas)
            each->clock.at_ = each->clock.at_.addSecs(1 + pick(pick(20) == 0 ? 900 : 15));
        if (pick(3) == 0) {
            round(replica);
        } else {
            const WeekKey &week = kWeeks[pick(3)];
            const int day = 1 + pick(kDayBoxCount);
            replacedByTyping.insert({week, day, replica.dayText(week, day)});
            const int text = pick(6);
            // Each edit's text its own, so no other edit's stands in for it.
            replica.setDay(week, day, text == 0 ? QString() : QString::fromUtf8(kTexts[text]) + QString::number(step));
        }
    }
    for (int quiet = 0; quiet < 2; ++quiet)
        for (SyncReplica *each : replicas)
            round(*each);

    std::set<Seen> kept;
    for (SyncReplica *each : replicas)
        for (const WeekKey &week : kWeeks)
            for (const WeekVersion &version : each->store->versions(week))
                for (int day = 1; day <= kDayBoxCount; ++day)
                    kept.insert({week, day, DayNote(version.memos[day - 1]).plainText()});
    // Each folder's clock runs on its own: a day's slack covers how far they drift apart.
    const QDateTime thinnedBefore = std::max(a.clock.at_, b.clock.at_).addDays(-6);
    for (const WeekKey &week : kWeeks)
        for (int day = 1; day <= kDayBoxCount; ++day) {
            const QString current = a.dayText(week, day);
            ASSERT_EQ(current, b.dayText(week, day)) << week.yearMonth().toStdString() << " day " << day;
            for (const auto &[seen, at] : seenAtRounds) {
                const auto &[seenWeek, seenDay, text] = seen;
                if (seenWeek == week && seenDay == day && text != current && !text.isEmpty() && at >= thinnedBefore
                    && !replacedByTyping.contains({week, day, text})) {
                    EXPECT_TRUE(kept.contains({week, day, text}))
                        << week.yearMonth().toStdString() << " day " << day << " lost: " << text.toStdString();
                }
            }
        }
}

TEST(SyncModel, TwoFoldersAndTheServerAgreeAndLoseNothing)
{
    if (const QByteArray chosen = qgetenv("TAVI_SYNC_MODEL_SEED"); !chosen.isEmpty()) {
        const int steps = qEnvironmentVariableIsSet("TAVI_SYNC_MODEL_STEPS") ? qEnvironmentVariableIntValue("TAVI_SYNC_MODEL_STEPS") : 400;
        runSeed(chosen.toUInt(), steps);
        return;
    }
    for (unsigned seed : {1u, 2u, 3u})
        runSeed(seed, 80);
}

} // namespace
