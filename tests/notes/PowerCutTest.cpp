#include "formats/LineFile.h"
#include "notes/NotesDatabase.h"
#include "notes/NotesWriter.h"
#include "notes/WeekHistory.h"
#include "platform/Clock.h"
#include "tests/support/NotesFixture.h"
#include "tests/support/PowerCut.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <set>

using namespace tavi;
using namespace tavi::test;

namespace {

void saveWeek(NotesWriter &writer, int slot, const QString &yearMonth, const WeekMemos &memos)
{
    writer.save(weekKey(slot, yearMonth), memos, SaveReason::Edit);
}

std::optional<WeekMemos> readWeek(NotesDatabase &db, int slot, const QString &yearMonth)
{
    return db.readWeek(weekKey(slot, yearMonth));
}

struct Week {
    int slot;
    QString yearMonth;
};
const Week kWeeks[] = {{1, QStringLiteral("20266")}, {4, QStringLiteral("20267")}};
const char *const kLineFiles[] = {"Data/FormSize.ini", "Data/content.ini", "source/DeskTopBG/BGPicList.ini"};

// Round n's week: every day names its round and is of a length of its own,
// so that a state mixed of two rounds or torn inside a page shows.
WeekMemos weekOfRound(int n, int week)
{
    WeekMemos memos;
    for (int day = 0; day < kDayBoxCount; ++day) {
        QByteArray text = "{\\rtf1 round " + QByteArray::number(n) + " week " + QByteArray::number(week) + " day "
            + QByteArray::number(day) + ' ';
        text += QByteArray((n * 131 + day * 57 + week * 17) % 700, char('a' + (n + day) % 26)) + '}';
        memos[std::size_t(day)] = text;
    }
    return memos;
}

QStringList linesOfRound(int n, int file)
{
    QStringList lines;
    for (int i = 0; i < 1 + (n * 7 + file * 3) % 40; ++i)
        lines.append(QStringLiteral("%1 %2 %3 ").arg(n).arg(file).arg(i) + QString((n + i) % 30, u'x'));
    return lines;
}

// The writer reads the time on its own thread.
class SteppedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(seconds.load()); }
    std::atomic<qint64> seconds{QDateTime(QDate(2026, 6, 1), QTime(9, 0)).toSecsSinceEpoch()};
};

// What was handed to the disk: from which event on it may be there, and from which on it must.
template <typename State>
struct Handed {
    qsizetype begun = 0;
    qsizetype acknowledged = 0;
    State state;
};

// The states that may be found after a cut at event k: the last one
// acknowledged by then (or the start's), and every one begun but not yet acknowledged.
template <typename State>
std::vector<State> possibleAt(const std::vector<Handed<State>> &handed, const State &start, qsizetype k)
{
    std::vector<State> possible{start};
    for (const Handed<State> &h : handed) {
        if (h.acknowledged <= k)
            possible = {h.state};
        else if (h.begun < k)
            possible.push_back(h.state);
    }
    return possible;
}

struct Record {
    std::unique_ptr<RecordedDisk> disk;
    std::vector<Handed<std::optional<WeekMemos>>> weeks[std::size(kWeeks)];
    std::vector<Handed<std::optional<QByteArray>>> lineFiles[std::size(kLineFiles)];
    std::vector<std::pair<qsizetype, QStringList>> copies; // the finished daily copies at each acknowledgement
    std::set<QByteArray> everyMemo; // of every round, both weeks
};

QStringList finishedCopies(const QString &folder)
{
    static const QRegularExpression copy(QStringLiteral("^UserData-\\d{4}-\\d{2}-\\d{2}\\.db$"));
    return QDir(folder).entryList(QDir::Files).filter(copy);
}

// Runs the writer and the settings files through rounds of saves while the disk records.
void runRounds(const QString &root, int rounds, Record &record)
{
    SteppedClock clock;
    record.disk = std::make_unique<RecordedDisk>(root);
    RecordedDisk &disk = *record.disk;
    {
        NotesWriter writer(root + QStringLiteral("/Data/UserData.db"), root + QStringLiteral("/Data/backups"), clock);
        for (int n = 1; n <= rounds; ++n) {
            // Eleven minutes a round, so that each save keeps a version, and a new day every third round.
            clock.seconds += 11 * 60 + (n % 3 == 0 ? 86400 : 0);
            const qsizetype begun = disk.size();
            for (std::size_t w = 0; w < std::size(kWeeks); ++w) {
                if (w == 1 && n % 4 != 0)
                    continue; // the second week changes less often
                saveWeek(writer, kWeeks[w].slot, kWeeks[w].yearMonth, weekOfRound(n, int(w)));
                record.weeks[w].push_back({begun, 0, weekOfRound(n, int(w))});
                for (const QByteArray &memo : weekOfRound(n, int(w)))
                    record.everyMemo.insert(memo);
            }
            ASSERT_TRUE(writer.flush()) << "round " << n;
            for (auto &week : record.weeks)
                if (!week.empty() && week.back().acknowledged == 0)
                    week.back().acknowledged = disk.size();
            record.copies.emplace_back(disk.size(), finishedCopies(root + QStringLiteral("/Data/backups")));
            for (std::size_t f = 0; f < std::size(kLineFiles); ++f) {
                const qsizetype fileBegun = disk.size();
                const QStringList lines = linesOfRound(n, int(f));
                writeLineFile(root + u'/' + QLatin1String(kLineFiles[f]), lines);
                record.lineFiles[f].push_back({fileBegun, disk.size(), readWholeFile(root + u'/' + QLatin1String(kLineFiles[f]))});
            }
        }
    }
}

// Whether every day of memos is one round's whole text.
bool wholeMemos(const WeekMemos &memos, const std::set<QByteArray> &everyMemo)
{
    return std::all_of(memos.begin(), memos.end(), [&](const QByteArray &memo) { return everyMemo.contains(memo); });
}

QString describe(const std::optional<WeekMemos> &memos)
{
    if (!memos)
        return QStringLiteral("<no row>");
    QStringList days;
    for (const QByteArray &memo : *memos)
        days.append(QString::fromLatin1(memo.left(30)));
    return days.join(QStringLiteral(" | "));
}

// Writes the cut's files into folder and checks them; the problems found.
QStringList checkCut(const std::map<QString, DiskModel::CutFile> &files, const Record &record, qsizetype k,
                     const QString &folder, std::map<std::pair<int, int>, QString> &copyVerdicts)
{
    QStringList problems;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/Data/backups"));
    const auto writeOut = [&](const QString &path, const QByteArray &bytes) {
        QFile file(folder + u'/' + path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            problems.append(QStringLiteral("cannot write ") + file.fileName());
    };
    for (const auto &[path, file] : files)
        if (path.startsWith(QLatin1String("Data/UserData.db")) && !path.endsWith(QLatin1String("-shm")))
            writeOut(path, file.bytes);

    // The notes: sound, and every acknowledged save there.
    {
        NotesDatabase db;
        if (!db.open(folder + QStringLiteral("/Data/UserData.db")))
            return problems << QStringLiteral("the notes database does not open");
        try {
            const QString verdict = db.database().integrityCheck();
            if (verdict != QLatin1String("ok"))
                problems.append(QStringLiteral("integrity_check: ") + verdict);
            for (std::size_t w = 0; w < std::size(kWeeks); ++w) {
                const std::optional<WeekMemos> found = readWeek(db, kWeeks[w].slot, kWeeks[w].yearMonth);
                const auto possible = possibleAt(record.weeks[w], std::optional<WeekMemos>(), k);
                if (std::find(possible.begin(), possible.end(), found) == possible.end())
                    problems.append(QStringLiteral("week %1 holds no acknowledged or later save: ").arg(w)
                                    + describe(found));
                for (const WeekVersion &version : weekVersions(db.database(), weekKey(kWeeks[w].slot, kWeeks[w].yearMonth)))
                    if (!wholeMemos(version.memos, record.everyMemo))
                        problems.append(QStringLiteral("a version of week %1 is no whole save: ").arg(w)
                                        + describe(version.memos));
            }
        } catch (const std::exception &error) {
            problems.append(QStringLiteral("notes: ") + QString::fromUtf8(error.what()));
        }
    }

    // The settings files: the old content or the new, whole.
    for (std::size_t f = 0; f < std::size(kLineFiles); ++f) {
        const auto file = files.find(QLatin1String(kLineFiles[f]));
        const std::optional<QByteArray> found =
            file == files.end() ? std::nullopt : std::optional<QByteArray>(file->second.bytes);
        const auto possible = possibleAt(record.lineFiles[f], std::optional<QByteArray>(), k);
        if (std::find(possible.begin(), possible.end(), found) == possible.end())
            problems.append(QLatin1String(kLineFiles[f]) + QStringLiteral(" is neither the old nor the new: ")
                            + (found ? QString::fromLatin1(found->left(40)) + QStringLiteral("… (%1 bytes)").arg(found->size())
                                     : QStringLiteral("<missing>")));
    }

    // The daily copies: each finished one whole and a state the notes had; none acknowledged lost.
    const auto after = std::upper_bound(record.copies.begin(), record.copies.end(), k,
                                        [](qsizetype at, const auto &copies) { return at < copies.first; });
    QStringList required;
    if (after != record.copies.begin()) {
        const QStringList &before = std::prev(after)->second;
        for (const QString &name : before)
            if (after == record.copies.end() || after->second.contains(name))
                required.append(name);
    }
    for (const QString &name : required)
        if (!files.contains(QStringLiteral("Data/backups/") + name))
            problems.append(QStringLiteral("the finished copy ") + name + QStringLiteral(" is lost"));
    static const QRegularExpression finishedCopy(QStringLiteral("^Data/backups/UserData-\\d{4}-\\d{2}-\\d{2}\\.db$"));
    for (const auto &[path, file] : files) {
        if (!finishedCopy.match(path).hasMatch())
            continue; // what a copy cut short left is deleted at the next backup
        const auto known = copyVerdicts.find({file.inode, file.flushes});
        if (known != copyVerdicts.end() && file.settled) {
            if (!known->second.isEmpty())
                problems.append(path + QStringLiteral(": ") + known->second);
            continue;
        }
        writeOut(path, file.bytes);
        QString verdict;
        try {
            NotesDatabase copy;
            if (!copy.open(folder + u'/' + path)) {
                verdict = QStringLiteral("does not open");
            } else if (const QString check = copy.database().integrityCheck(); check != QLatin1String("ok")) {
                verdict = QStringLiteral("integrity_check: ") + check;
            } else {
                for (const Week &week : kWeeks)
                    if (const auto memos = readWeek(copy, week.slot, week.yearMonth); memos && !wholeMemos(*memos, record.everyMemo))
                        verdict = QStringLiteral("holds no state the notes had: ") + describe(memos);
            }
        } catch (const std::exception &error) {
            verdict = QString::fromUtf8(error.what());
        }
        if (file.settled)
            copyVerdicts[{file.inode, file.flushes}] = verdict;
        if (!verdict.isEmpty())
            problems.append(path + QStringLiteral(": ") + verdict);
    }
    return problems;
}

} // namespace

// Saves weeks through the writer (versions and daily copies included) and
// rewrites settings files while a recording disk takes down every write,
// flush, rename and deletion; then cuts the power at many points of that
// record, each time keeping what was flushed and some of the rest, and
// checks what the next start would find.
TEST(PowerCut, NoAcknowledgedSaveIsLostAndEveryFileIsWhole)
{
    const int points = powerCutPoints(2000);
    const std::uint64_t seed = powerCutSeed();
    SCOPED_TRACE("TAVI_POWERCUT_SEED=" + std::to_string(seed));
    const auto started = std::chrono::steady_clock::now();

    QTemporaryDir scratch(powerCutScratchParent() + QStringLiteral("/tavi-powercut-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Data")) && QDir().mkpath(root + QStringLiteral("/source/DeskTopBG")));
    createNotesDatabase(root + QStringLiteral("/Data/UserData.db"));

    Record record;
    const int rounds = std::max(40, points / 30);
    runRounds(root, rounds, record);
    if (HasFatalFailure())
        return;
    record.disk->stop(); // SQLite's default is "unix" again: the cuts are read as the next start would
    const std::vector<DiskEvent> &events = record.disk->events();
    const double recordSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::mt19937_64 random(seed);
    const std::vector<qsizetype> cuts = cutPoints(events, points, random);
    DiskModel model(*record.disk);
    std::map<std::pair<int, int>, QString> copyVerdicts; // by file and flush: a settled copy is checked once
    std::size_t applied = 0;
    int failing = 0;
    for (int i = 0; i < points && failing < 10; ++i) {
        const qsizetype k = cuts[std::size_t(i)];
        for (; applied < std::size_t(k); ++applied)
            model.apply(events[applied]);
        // Cut i at event k: its own random numbers, so that it is the same cut again with the same seed.
        std::mt19937_64 cutRandom(seed ^ (std::uint64_t(i + 1) * 0x9E3779B97F4A7C15ull));
        const auto how = i % 6 == 0 ? DiskModel::Cut::NothingUnflushed
            : i % 6 == 1            ? DiskModel::Cut::EverythingWritten
                                    : DiskModel::Cut::SomeOfTheRest;
        const QStringList problems =
            checkCut(model.cut(how, cutRandom), record, k, scratch.filePath(QStringLiteral("cut")), copyVerdicts);
        if (!problems.isEmpty()) {
            ++failing;
            ADD_FAILURE() << "cut " << i << " at event " << k << " of " << events.size() << " (TAVI_POWERCUT_SEED="
                          << seed << " TAVI_POWERCUT_POINTS=" << points << "):\n" << problems.join(u'\n').toStdString();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "power cut: " << points << " cut points over " << events.size() << " disk events of " << rounds
              << " rounds, " << failing << " failing; " << recordSeconds << " s recording, " << seconds
              << " s in all, seed " << seed << std::endl;
}
