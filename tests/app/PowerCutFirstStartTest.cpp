/*
 * Replays the disk writes of a first start and its first acknowledged save, and checks what a
 * power cut at many points would leave. RecordedDisk logs every event while the folder is laid out
 * and one week is saved and flushed. DiskModel then applies those events in order up to each cut
 * and yields the files that survive. The surviving database files are copied into a fresh folder
 * and opened, and the outcome is judged against whether the cut falls before or after the
 * acknowledgement.
 */
#include "notes/NotesDatabase.h"
#include "notes/NotesWriter.h"
#include "setup/FolderLayout.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/PowerCut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavi;
using namespace tavi::test;

// A first start lays out a per-user folder, then the user's first save is
// acknowledged; the power goes at any point of it. Before the acknowledgement
// the folder may be gone or half laid out, but a notes database under its own
// name is always a whole one; after it, the save is there.
TEST(PowerCut, AFirstStartsFolderKeepsItsFirstSave)
{
    const int points = powerCutPoints(2000) / 4;
    const std::uint64_t seed = powerCutSeed();
    // Every failure in this test carries the seed, so the same cuts can be drawn again.
    SCOPED_TRACE("TAVI_POWERCUT_SEED=" + std::to_string(seed));
    QTemporaryDir scratch(powerCutScratchParent() + QStringLiteral("/tavi-powercut-XXXXXX"));
    ASSERT_TRUE(scratch.isValid() && QDir(scratch.path()).mkdir(QStringLiteral("home")));
    const QString home = scratch.filePath(QStringLiteral("home"));
    const WeekMemos memos{"{\\rtf1 first}", "{\\rtf1 second}"};

    RecordedDisk disk(home);
    FakeClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    layOutProgramFolder(home + QStringLiteral("/tavi"));
    qsizetype acknowledged = 0;
    {
        NotesWriter writer(home + QStringLiteral("/tavi/Data/UserData.db"), QString(), clock);
        writer.save(weekKey(1, QStringLiteral("20266")), memos);
        ASSERT_TRUE(writer.flush());
        // This is the number of events recorded up to the acknowledged flush; a cut at or past
        // this index counts as after the acknowledgement. The writer's scope closes before stop(),
        // so its closing writes are recorded too.
        acknowledged = disk.size();
    }
    disk.stop();

    std::mt19937_64 random(seed);
    DiskModel model(disk);
    std::size_t applied = 0;
    int failing = 0;
    const std::vector<qsizetype> cuts = cutPoints(disk.events(), points, random);
    for (std::size_t i = 0; i < cuts.size() && failing < 10; ++i) {
        // The model only moves forward, since applied never goes back; a cut lower than the one
        // before it would reuse the later state.
        for (; applied < std::size_t(cuts[i]); ++applied)
            model.apply(disk.events()[applied]);
        // Each cut gets its own generator, made from the seed and its index, so it draws the same
        // lost writes whatever earlier cuts drew.
        std::mt19937_64 cutRandom(seed ^ (std::uint64_t(i + 1) * 0x9E3779B97F4A7C15ull));
        // Every third cut keeps nothing that was not flushed; the others keep a random share of
        // the rest.
        const auto files = model.cut(i % 3 == 0 ? DiskModel::Cut::NothingUnflushed : DiskModel::Cut::SomeOfTheRest, cutRandom);
        const QString folder = scratch.filePath(QStringLiteral("cut"));
        // The folder is cleared each time, so a database left by the previous cut cannot pass for
        // this cut's.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/tavi/Data"));
        for (const auto &[path, file] : files) {
            QFile out(folder + u'/' + path);
            // Only the database and files whose names begin with its name are copied; a file that
            // cannot be opened is left out.
            if (path.startsWith(QLatin1String("tavi/Data/UserData.db")) && out.open(QIODevice::WriteOnly))
                out.write(file.bytes);
        }
        QString problem;
        const QString database = folder + QStringLiteral("/tavi/Data/UserData.db");
        NotesDatabase notes;
        if (!files.contains(QStringLiteral("tavi/Data/UserData.db"))) {
            if (cuts[i] >= acknowledged)
                problem = QStringLiteral("the notes database is gone");
        } else if (!notes.open(database)) {
            problem = QStringLiteral("the notes database does not open");
        } else if (const QString verdict = notes.database().integrityCheck(); verdict != QLatin1String("ok")) {
            problem = QStringLiteral("integrity_check: ") + verdict;
        } else if (cuts[i] >= acknowledged && notes.readWeek(weekKey(1, QStringLiteral("20266"))) != memos) {
            problem = QStringLiteral("the acknowledged save is lost");
        }
        if (!problem.isEmpty()) {
            ++failing;
            ADD_FAILURE() << "cut " << i << " at event " << cuts[i] << " of " << disk.events().size()
                          << " (acknowledged at " << acknowledged << ", TAVI_POWERCUT_SEED=" << seed
                          << " TAVI_POWERCUT_POINTS=" << powerCutPoints(2000) << "): " << problem.toStdString();
        }
    }
}
