// The window saves the whole shown week on every keystroke; sync writes
// pulled days through the same writer. Neither may overwrite a state the
// other never saw.
#include "notes/WeekHistory.h"
#include "tests/sync/SyncReplica.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavi;
using namespace tavi::test;

namespace {

const WeekKey kWeek = WeekKey::of(2026, 12, 2).value();

QByteArray note(const char *text)
{
    return DayNote::fromPlainText(QString::fromUtf8(text)).stored();
}

TEST(WindowAndSync, AWindowSaveNeverOverwritesWhatSyncWroteUnseen)
{
    struct Case {
        const char *name;
        int windowDay;           // the box typed into after sync wrote day 2
        const char *expectDay2;  // what day 2 holds then
        bool conflictKept;       // sync's day 2 kept as a marked version
    };
    const Case cases[] = {
        {"typing in another box", 1, "from the server", false},
        {"typing in the box sync wrote", 2, "typed", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SyncReplica replica;
        NotesStore &store = *replica.store;
        QSignalSpy changed(&store, &NotesStore::weekChangedBySync);
        WeekNote shown = store.load(kWeek); // what the window shows
        WeekMemos base{}, merged{};
        merged[1] = note("from the server");
        const DayMask written = store.storeMerged({kWeek, base, merged, {}, {}});
        EXPECT_TRUE(written[1]);
        EXPECT_EQ(changed.size(), 1);

        // A keystroke before the window reloaded: the whole week as it shows it.
        shown[c.windowDay - 1] = DayNote::fromPlainText(QStringLiteral("typed"));
        store.save(kWeek, shown);
        store.flush();
        const WeekNote now = store.load(kWeek);
        EXPECT_EQ(now[c.windowDay - 1].plainText(), QStringLiteral("typed"));
        EXPECT_EQ(now[1].plainText(), QString::fromUtf8(c.expectDay2));
        bool kept = false;
        for (const WeekVersion &version : store.versions(kWeek))
            kept = kept || (version.mark == VersionMark::SyncConflict && version.memos[1] == merged[1]);
        EXPECT_EQ(kept, c.conflictKept);
    }
}

TEST(WindowAndSync, SyncYieldsADayTypedIntoSinceItRead)
{
    SyncReplica replica;
    NotesStore &store = *replica.store;
    replica.setDay(kWeek, 3, QStringLiteral("before"));
    const WeekMemos seenBySync = [&] {
        WeekMemos memos;
        const WeekNote notes = store.load(kWeek);
        for (int day = 0; day < kDayBoxCount; ++day)
            memos[day] = notes[day].stored();
        return memos;
    }();
    replica.setDay(kWeek, 3, QStringLiteral("typed meanwhile"));
    WeekMemos merged = seenBySync;
    merged[2] = note("pulled");
    merged[4] = note("pulled too");
    bool toldWhich = false;
    const DayMask written = store.storeMerged({kWeek, seenBySync, merged, {}, [&](Database &, const DayMask &mask) {
                                                   toldWhich = !mask[2] && mask[4];
                                               }});
    EXPECT_FALSE(written[2]);
    EXPECT_TRUE(written[4]);
    EXPECT_TRUE(toldWhich);
    EXPECT_EQ(replica.dayText(kWeek, 3), QStringLiteral("typed meanwhile"));
    EXPECT_EQ(replica.dayText(kWeek, 5), QStringLiteral("pulled too"));
}

} // namespace
