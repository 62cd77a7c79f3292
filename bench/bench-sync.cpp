// Sync's figures for bench/run-all, against a Radicale the script started.
//
// usage: bench-sync export DATABASE FOLDER
//          every non-empty day of DATABASE as FOLDER/<uid>.ics, the entries
//          the program uploads (vdirsyncer's source for the reference)
//        bench-sync measure PROGRAM_FOLDER URL USER PASSWORD RUNS
//          prints "name value" lines (milliseconds):
//          first_sync     the first round of the folder's notes into an empty calendar
//          first_sync_cpu the processor time this process spent on it
//          quiet_round    a round with nothing changed (median of RUNS)
//          one_day        a day changed: from its round's start to the server's
//                         acknowledgement of it (median)
//          one_day_round  the whole of that round (median)
//          keystroke_p99  a keystroke's time on the GUI thread while a round
//                         that reads back every entry runs (99th percentile)
#include "notes/NotesStore.h"
#include "platform/Clock.h"
#include "storage/Database.h"
#include "sync/JournalEntry.h"
#include "sync/SyncEngine.h"
#include "sync/SyncState.h"
#include "widgets/RichEdit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tavi;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

int exportEntries(const QString &database, const QString &folder)
{
    NotesDatabase notes;
    if (!notes.open(database))
        return 1;
    QDir().mkpath(folder);
    int written = 0;
    for (int slot = 1; slot <= WeekKey::kSlots; ++slot) {
        Statement select(notes.database(), QStringLiteral("select YearMonthStr from %1").arg(weekTableName(slot)));
        while (select.next()) {
            const auto week = WeekKey::fromStored(slot, QString::fromUtf8(select.bytes(0)));
            if (!week)
                continue;
            const WeekMemos memos = notes.readWeek(*week).value_or(WeekMemos{});
            for (int day = 1; day <= kDayBoxCount; ++day) {
                if (SyncState::isEmptyNote(memos[day - 1]))
                    continue;
                const DayRef ref{*week, day};
                QFile file(folder + u'/' + JournalEntry::uidOf(ref) + QStringLiteral(".ics"));
                if (!file.open(QIODevice::WriteOnly))
                    return 1;
                file.write(JournalEntry::write(ref, memos[day - 1], QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC)));
                ++written;
            }
        }
    }
    std::printf("exported %d\n", written);
    return 0;
}

int measure(const QString &folder, const SyncAccount &account, int runs)
{
    const SystemClock clock;
    NotesStore store(NotesPaths::of(folder), clock, NotesStore::Access::LockHeld);
    SyncEngine engine(store, clock);
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuMs();
    engine.runRound(account);
    std::printf("first_sync %.3f\nfirst_sync_cpu %.3f\n", msSince(timer), cpuMs() - cpuBefore);

    std::vector<double> quiet, oneDay, oneDayRound;
    const WeekKey week = WeekKey::of(2026, 12, 1).value();
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        engine.runRound(account);
        quiet.push_back(msSince(timer));
        WeekNote notes = store.load(week);
        notes[2] = DayNote::fromPlainText(QStringLiteral("改动 %1").arg(run));
        store.store(week, notes);
        timer.restart();
        const SyncReport report = engine.runRound(account);
        oneDayRound.push_back(msSince(timer));
        oneDay.push_back(report.firstAcknowledgedMs.value_or(oneDayRound.back()));
        if (report.uploaded != 1)
            std::fprintf(stderr, "bench-sync: %d uploaded instead of 1\n", report.uploaded);
    }
    std::printf("quiet_round %.3f\none_day %.3f\none_day_round %.3f\n", quantile(quiet, 0.5), quantile(oneDay, 0.5),
                quantile(oneDayRound, 0.5));

    // A heavy round on its own thread (every entry read back and compared)
    // while the GUI thread types into a week of six boxes, as the window does.
    store.runInTransaction([](Database &db) { SyncState::forget(db); });
    std::array<std::unique_ptr<RichEdit>, kDayBoxCount> boxes;
    const WeekKey typed = WeekKey::of(2026, 12, 2).value();
    const WeekNote start = store.load(typed);
    for (int day = 0; day < kDayBoxCount; ++day) {
        boxes[day] = std::make_unique<RichEdit>();
        boxes[day]->setFont(dayNoteFont());
        boxes[day]->resize(300, 200);
        boxes[day]->show();
        boxes[day]->setRichText(start[day].document());
        QObject::connect(boxes[day].get(), &RichEdit::changed, [&] {
            WeekNote week;
            for (int d = 0; d < kDayBoxCount; ++d)
                week[d] = DayNote(boxes[d]->rtf());
            store.save(typed, week);
        });
    }
    boxes[0]->moveCursor(QTextCursor::End);
    std::atomic<bool> done{false};
    QThread *round = QThread::create([&] {
        SyncEngine(store, clock).runRound(account);
        done = true;
    });
    round->start();
    std::vector<double> keys;
    while (!done || keys.size() < 200) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("记"));
        timer.restart();
        QApplication::sendEvent(boxes[0].get(), &press);
        keys.push_back(msSince(timer));
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    round->wait();
    delete round;
    store.flush();
    std::printf("keystroke_p99 %.3f\nkeystrokes %zu\n", quantile(keys, 0.99), keys.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("export"))
        return exportEntries(args[2], args[3]);
    if (args.size() == 7 && args[1] == QLatin1String("measure"))
        return measure(args[2], {QUrl(args[3]), args[4], args[5]}, args[6].toInt());
    std::fprintf(stderr, "usage: bench-sync export DATABASE FOLDER | measure PROGRAM_FOLDER URL USER PASSWORD RUNS\n");
    return 2;
}
