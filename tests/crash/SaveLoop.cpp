// crash-save-loop FOLDER FIRST [ROUNDS]: starts as the program does (the
// temporary files a kill left are deleted), then saves one week of FOLDER's
// notes through the program's notes writer (versions and daily backups
// included) and rewrites its settings and list files through the program's
// own code, round after round from round FIRST, until it is killed or has run
// ROUNDS rounds. After each complete round it prints "saved N".
// CrashSafetyTest kills it at random moments.

#include "backgrounds/BackgroundList.h"
#include "login/PasswordFile.h"
#include "notes/WeekNotes.h"
#include "formats/LineFile.h"
#include "formats/SettingsFiles.h"
#include "notes/NotesDatabase.h"
#include "notes/NotesWriter.h"
#include "platform/Clock.h"
#include "tests/crash/SaveLoopContent.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <array>
#include <atomic>
#include <cstdio>
#include <exception>

using namespace tavi;

namespace {

// The writer reads the time on its own thread.
class RoundClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(crash::roundTime(round.load())); }
    std::atomic<qint64> round{0};
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: crash-save-loop FOLDER FIRST [ROUNDS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    qint64 n = QByteArray(argv[2]).toLongLong();
    const qint64 end = argc == 4 ? n + QByteArray(argv[3]).toLongLong() : -1;
    removeStrayTemporaries({QFileInfo(crash::databasePath(folder)).absolutePath()});

    try {
        RoundClock clock;
        clock.round = n;
        NotesStore store({crash::databasePath(folder), crash::backupFolder(folder), {}}, clock,
                         NotesStore::Access::LockHeld);
        WeekNotes notes(store);
        const WeekKey shown = *WeekKey::fromStored(crash::kSlot, crash::yearMonth());
        // save() writes only the week it loaded.
        if (!notes.load(shown)) {
            std::fprintf(stderr, "crash-save-loop: the week did not load\n");
            return 1;
        }

        for (; n != end; ++n) {
            clock.round = n;
            WeekNote week;
            for (int day = 0; day < kDayBoxCount; ++day)
                week[day] = DayNote::fromPlainText(crash::dayText(n, day));
            notes.save(shown, week);
            // A round is acknowledged only when the writer says its week is stored.
            if (!notes.storeAll()) {
                std::fprintf(stderr, "crash-save-loop: round %lld was not stored\n", static_cast<long long>(n));
                return 1;
            }

            // The memo box's text, as content.ini holds it.
            writeLineFile(crash::contentPath(folder), {DayNote::fromPlainText(crash::memoLines(n).join(u'\n')).plainText()});
            writeLineFile(crash::formSizePath(folder), crash::formSizeLines(n));
            ApplyQuestionSetting(crash::configSetBgPath(folder)).save(n % 2 == 1);
            BackgroundList{crash::currentPicture(n), QStringList{crash::currentPicture(n)} + crash::pictures(n)}.save(
                crash::picListPath(folder));
            PasswordFile(crash::passwordPath(folder)).set(crash::password(n), crash::password(n));

            std::printf("saved %lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "crash-save-loop: %s\n", error.what());
        return 1;
    }
    return 0;
}
