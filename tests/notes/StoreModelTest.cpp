// A seeded random run of edits, clears, restores, clock moves, reopenings and
// searches on the notes store, beside a plain model of what the program
// promises: every edit stored; versions kept (every one for 7 days after it
// was replaced, the last one replaced each local day for 90); daily copies
// kept 7 days and 4 weeks; search finds exactly the days whose text holds the
// term. TAVI_MODEL_SEED (with TAVI_MODEL_STEPS) runs one chosen seed.
#include "notes/NotesStore.h"
#include "storage/Database.h"
#include "tests/support/NotesFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace tavi;
using namespace std::chrono_literals;

namespace {

// A seeded random sequence of steps is applied both to a real NotesStore and to Model, a plain
// restatement of its promises, and the two are compared after every step. StoreModelRun owns the
// fake clock, the program folder, the store and the model. Each step is chosen in randomStep().
// Every save goes through hand(), so the store and the model receive the same memos and reason at
// the same clock time. check() then flushes the writer and compares stored weeks, listed versions,
// daily copies and writer failures against the model.
constexpr std::int64_t kDay = 24 * 60 * 60;

// What the notes are written from, so that searches hit: the index's own
// syntax, one to three letters, case pairs beyond ASCII, full-width and Chinese.
constexpr const char *kWords[] = {
    "meeting", "Word", "for", "forecast", "Oracle", "NEARby", "Android", "a", "x", "ab", "Café ÄÖ Ｗｉｆｉ",
    "CAFÉ", "café", "ÄÖÜ", "äpfel", "ＷＩＦＩ", "wifi", "中文笔记", "笔记本", "周一开会", "\"quoted\"", "a*b",
    "(x)", "x:y", "^top", "-minus", "AND", "OR", "NEAR", "NEAR(a b)", "and/or", "\\rtf{}",
};
// Terms to search for. Some are index syntax on their own, such as a lone quote, parenthesis or
// NEAR(, and "zzz" appears in no word, so its expected result is always empty.
constexpr const char *kTerms[] = {
    "meeting", "WORD", "or", "a", "x", "ab", "Café ÄÖ Ｗｉｆｉ", "é", "É", "ä", "Ä", "ｗ", "Ｗ", "äö", "ÄÖÜ",
    "wifi", "中文", "笔", "笔记", "\"", "*", "(", ")", ":", "^", "-", "AND", "OR", "NEAR", "\"quoted",
    "a*", "NEAR(", "x:y", "-minus", "and/or", "\\", "{}", "zzz",
};

// The text the index keeps of a day: its lines joined by '\n'.
QString searchedText(const QByteArray &memo)
{
    // The rendered plain text may separate lines with U+2028. Turning that into '\n' lets search()
    // cut a picked term at the first line end, so a chosen term never spans two lines.
    return DayNote(memo).document().plainText().replace(QChar(0x2028), u'\n');
}

// Local time, so the 90-day rule groups versions by the local calendar day, not by UTC.
QDate localDay(std::int64_t secs)
{
    return QDateTime::fromSecsSinceEpoch(secs).date();
}

std::string text(const QString &s)
{
    return s.toStdString();
}

std::string nameOf(const WeekKey &week)
{
    // Label used only in trace messages: year, month and the slot letter.
    return std::to_string(week.year()) + "-" + std::to_string(week.month()) + " " + char(week.slotLetter().unicode());
}

// A state the week held, and the clock second at which something replaced it.
struct Kept {
    WeekMemos memos;
    std::int64_t replacedAt;
};

// The model's view of one week, created the first time it is handed over.
struct ModelWeek {
    WeekMemos memos;     // as handed over last
    WeekTexts texts;     // their searched texts
    // When memos last changed. An edit keeps the previous state only once that state has stood
    // kVersionAfterSeconds, so a quick run of edits keeps none of its intermediate states.
    std::int64_t storedAt = 0;
    std::vector<Kept> kept; // every state the promise covers when replaced, in order
};

// What the program promises, kept plainly.
struct Model {
    std::map<WeekKey, ModelWeek> weeks; // those handed over at least once
    // Local days on which the writer made a daily copy. A set, so a second round on the same day
    // adds nothing.
    std::set<QDate> copiesMade;
    QDate writerDay;
    // Clock time of the writer's last round; checkWeek bounds the listed versions relative to it.
    std::int64_t lastThinning = 0;

    void save(const WeekKey &key, const WeekMemos &memos, SaveReason reason, std::int64_t now)
    {
        const auto found = weeks.find(key);
        if (found != weeks.end()) {
            ModelWeek &week = found->second;
            // Identical memos change nothing: no version is kept and storedAt is not refreshed.
            if (week.memos == memos)
                return;
            // A clear or restore keeps what it replaces; an edit what stood ten minutes.
            if (reason != SaveReason::Edit || now - week.storedAt >= kVersionAfterSeconds)
                week.kept.push_back({week.memos, now});
        }
        // operator[] creates the week on its first handover, which keeps no version because
        // nothing was replaced.
        ModelWeek &week = weeks[key];
        week.memos = memos;
        week.storedAt = now;
        for (int day = 0; day < kDayBoxCount; ++day)
            week.texts[day] = searchedText(memos[day]);
    }

    // Once a day, at its start and at its first job of the day, the writer thins versions and copies.
    void writerWorks(const QDate &today, std::int64_t now, bool starting)
    {
        // Apart from a store opening, only the first job of a new local day starts a round.
        if (!starting && today == writerDay)
            return;
        writerDay = today;
        lastThinning = now;
        copiesMade.insert(today);
    }

    // Returns the kept states the store must still list: those replaced at most 7 days ago, and
    // the last one replaced on each local day for up to 90 days. Example: states replaced at 09:00
    // and 15:00 on day 10, checked on day 20. The 09:00 state is 10 days old and not the last of
    // its day, so it drops out; the 15:00 state stays covered until day 100.
    std::vector<const Kept *> covered(const ModelWeek &week, std::int64_t now) const
    {
        std::vector<const Kept *> states;
        for (std::size_t i = 0; i < week.kept.size(); ++i) {
            const Kept &kept = week.kept[i];
            // kept is in replacement order, so the next entry alone decides whether this one was
            // the day's last. The newest entry always counts as last.
            const bool lastOfDay =
                i + 1 == week.kept.size() || localDay(week.kept[i + 1].replacedAt) != localDay(kept.replacedAt);
            if (now - kept.replacedAt <= 7 * kDay || (lastOfDay && now - kept.replacedAt <= 90 * kDay))
                states.push_back(&kept);
        }
        return states;
    }

    // The 7 newest copies, then the newest copy of each of the 4 weeks before theirs.
    std::set<QDate> copiesKept() const
    {
        const auto weekOf = [](const QDate &day) {
            int year = 0;
            const int week = day.weekNumber(&year);
            return std::pair{year, week};
        };
        std::set<QDate> kept;
        std::set<std::pair<int, int>> dailyWeeks, weekly;
        for (auto day = copiesMade.rbegin(); day != copiesMade.rend(); ++day) {
            if (kept.size() < 7) {
                kept.insert(*day);
                dailyWeeks.insert(weekOf(*day));
            } else if (!dailyWeeks.contains(weekOf(*day)) && weekly.size() < 4 && weekly.insert(weekOf(*day)).second) {
                kept.insert(*day);
            }
        }
        return kept;
    }
};

class StoreModelRun {
public:
    // The store opens with LockHeld, and open() also starts the model's writer round for the first
    // day.
    explicit StoreModelRun(std::uint64_t seed) : seed_(seed), random_(seed) { open(NotesStore::Access::LockHeld); }

    void run(int steps)
    {
        for (int step = 1; step <= steps; ++step) {
            // The trace names the seed and this step count, so the ChosenSeed test can replay the
            // run up to the failing step.
            SCOPED_TRACE("replay: TAVI_MODEL_SEED=" + std::to_string(seed_) + " TAVI_MODEL_STEPS=" + std::to_string(step)
                         + " notes_tests --gtest_filter=StoreModel.ChosenSeed");
            touched_.clear();
            // Every 25th step and the last one check all weeks; other steps check only the weeks
            // they touched.
            everything_ = step % 25 == 0 || step == steps;
            const std::string done = randomStep();
            SCOPED_TRACE("after step " + std::to_string(step) + ": " + done);
            check();
            // Stops at the first failure, since later steps would only compare against a model
            // that has already diverged.
            if (::testing::Test::HasFailure())
                return;
        }
    }

private:
    // Returns a value in 0..n-1; n must be positive.
    int below(int n) { return int(random_() % std::uint64_t(n)); }
    std::int64_t now() const { return clock_.now().toSecsSinceEpoch(); }

    QString randomText()
    {
        // One text in ten is empty, which exercises empty day notes.
        if (below(10) == 0)
            return {};
        QString text;
        // One to six words, with a newline instead of a space between words one time in six.
        for (int words = 1 + below(6); words > 0; --words) {
            text += QString::fromUtf8(kWords[below(int(std::size(kWords)))]);
            if (words > 1)
                text += below(6) == 0 ? u'\n' : u' ';
        }
        return text;
    }

    WeekMemos current(const WeekKey &week) const
    {
        const auto found = model_.weeks.find(week);
        // A week never handed over reads as empty memos, the same as a cleared one.
        return found == model_.weeks.end() ? WeekMemos{} : found->second.memos;
    }

    void hand(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
    {
        store_->save(week, memos, reason);
        modelSaves(week, memos, reason);
    }

    void modelSaves(const WeekKey &week, const WeekMemos &memos, SaveReason reason)
    {
        model_.save(week, memos, reason, now());
        // Runs after every save: the first save on a new local day triggers that day's round in
        // the model.
        model_.writerWorks(clock_.today(), now(), false);
        touched_.insert(week);
    }

    std::string edit(int saves)
    {
        const WeekMemos before = current(cursor_);
        WeekMemos memos = before;
        std::string what = "edit " + nameOf(cursor_);
        // Saves one after another: the writer may merge those still waiting. The
        // last differs from the stored state so that merging never decides what is kept.
        for (int i = 0; i < saves || memos == before; ++i) {
            const int day = below(kDayBoxCount);
            const QString typed = randomText();
            memos[day] = DayNote::fromPlainText(typed).stored();
            what += " | day " + std::to_string(day) + ": " + text(typed);
            hand(cursor_, memos, SaveReason::Edit);
        }
        // A clear right behind waiting edits must not take their place: what it replaces is kept.
        if (saves > 1 && below(3) == 0) {
            hand(cursor_, WeekMemos{}, SaveReason::Clear);
            what += " | clear";
        }
        return what;
    }

    std::string restore()
    {
        // Only weeks with kept states are candidates. The store may already have thinned them all,
        // which is the "none listed" outcome.
        std::vector<WeekKey> withVersions;
        for (const auto &[week, model] : model_.weeks) {
            if (!model.kept.empty())
                withVersions.push_back(week);
        }
        if (withVersions.empty())
            return "restore: no versions";
        cursor_ = withVersions[below(int(withVersions.size()))];
        const std::vector<WeekVersion> listed = store_->versions(cursor_);
        if (listed.empty())
            return "restore: none listed for " + nameOf(cursor_);
        // The version is chosen from the store's list, so restore exercises ids the store itself
        // reports.
        const WeekVersion &chosen = listed[below(int(listed.size()))];
        const std::string what = "restore " + nameOf(cursor_) + " version replaced at " + std::to_string(chosen.replacedAt);
        SCOPED_TRACE(what);
        const std::optional<WeekVersion> byId = store_->version(chosen.id);
        // Looking the version up by id must return the same memos and the same week as the list
        // did.
        EXPECT_TRUE(byId && byId->memos == chosen.memos && byId->week == cursor_);
        EXPECT_EQ(store_->restore(chosen.id), std::optional(cursor_));
        // Restore is a reason other than Edit, so the model keeps the state it replaces however
        // briefly that state stood.
        modelSaves(cursor_, chosen.memos, SaveReason::Restore); // the check after the step loads it
        return what;
    }

    std::string moveClock()
    {
        const QDateTime before = clock_.at_;
        // Weights: one in ten jumps 1–3 months, two in ten 1–6 days, three in ten 1–23 hours, and
        // four in ten 1–59 minutes.
        switch (below(10)) {
        case 0: clock_.at_ = clock_.at_.addMonths(1 + below(3)); break;
        case 1: case 2: clock_.at_ = clock_.at_.addDays(1 + below(6)); break;
        case 3: case 4: case 5: clock_.at_ = clock_.at_.addSecs(3600 * (1 + below(23))); break;
        default: clock_.at_ = clock_.at_.addSecs(60 * (1 + below(59))); break;
        }
        return "clock " + text(before.toString(Qt::ISODate)) + " -> " + text(clock_.at_.toString(Qt::ISODate));
    }

    void open(NotesStore::Access access)
    {
        store_ = std::make_unique<NotesStore>(paths_, clock_, access);
        store_->setIndexDelay(1h); // searches read the marked days until a pause below indexes them
        // Failure signals are collected here; check() processes events and expects the list to be
        // empty.
        QObject::connect(store_.get(), &NotesStore::saveFailed, [this](const QString &why) { failures_ << why; });
        QObject::connect(store_.get(), &NotesStore::backupFailed, [this](const QString &why) { failures_ << why; });
        // The start's thinning and copy run on the writer's thread: done before
        // the next step moves the clock, they belong to the day the store opened.
        store_->backups();
        // Marks the opening round in the model. starting forces it even when the writer already
        // ran today.
        model_.writerWorks(clock_.today(), now(), true);
        // After a reopen, the next check compares every week, not just the touched ones.
        everything_ = true;
    }

    // What the Data folder holds, to see that a refused store wrote nothing.
    QStringList dataFiles() const
    {
        QStringList files;
        // Records path, size and modification time of every file under Data, hidden ones included,
        // so any write made by the refused store shows up as a difference.
        QDirIterator it(folder_.folder() + QStringLiteral("Data"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (file.filePath() != paths_.lock)
                files << file.filePath() + u' ' + QString::number(file.size()) + u' '
                             + QString::number(file.lastModified().toMSecsSinceEpoch());
        }
        files.sort();
        return files;
    }

    std::string lockedOut()
    {
        SCOPED_TRACE("locked out");
        // Drops the current store first, so its lock is released before the outside process takes
        // it.
        store_.reset();
        const QStringList before = dataFiles();
        QProcess holder; // the running program, as far as the lock goes
        // flock -n takes the lock file without waiting and runs a shell that prints "taken", then
        // execs cat, which holds the lock while it waits on stdin. Waiting for that output makes
        // sure the lock is held before the store tries to take it.
        holder.start(QStringLiteral("/usr/bin/flock"),
                     {QStringLiteral("-n"), paths_.lock, QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("echo taken; exec cat")});
        EXPECT_TRUE(holder.waitForReadyRead(10000)) << text(holder.errorString());
        // Opening with TakeLock while another process holds the lock must throw FolderLocked.
        EXPECT_THROW(NotesStore(paths_, clock_, NotesStore::Access::TakeLock), FolderLocked);
        EXPECT_EQ(dataFiles(), before);
        holder.closeWriteChannel(); // cat ends, and the lock goes with it
        EXPECT_TRUE(holder.waitForFinished(10000));
        open(NotesStore::Access::TakeLock);
        return "locked out while another process held the lock, then took it";
    }

    // Lets the writer index the marked days, and waits until it has.
    std::string pauseForIndexing()
    {
        SCOPED_TRACE("pause for indexing");
        store_->setIndexDelay(0ms);
        // Handing over the unchanged memos leaves the model as it was and only serves to wake the
        // writer.
        hand(cursor_, current(cursor_), SaveReason::Edit); // wakes the writer
        EXPECT_TRUE(store_->flush());
        test::NotesInspector inspector(paths_.database);
        // Polls about every millisecond, up to 10000 times, until the writer's table of marked
        // days is empty.
        for (int waited = 0;; ++waited) {
            Statement marked(inspector.database(), QStringLiteral("select count(*) from tavi_search_changed"));
            if (marked.next() && marked.integer(0) == 0)
                break;
            if (waited == 10000) {
                ADD_FAILURE() << "the marked days were never indexed";
                break;
            }
            QThread::msleep(1);
        }
        // Restores the long delay, so later searches again read marked days that have not been
        // indexed.
        store_->setIndexDelay(1h);
        return "pause: marked days indexed";
    }

    std::string search()
    {
        std::string what = "search";
        for (int i = 0; i < 3; ++i) {
            QString term = QString::fromUtf8(kTerms[below(int(std::size(kTerms)))]);
            // The third term is cut from a stored text, so at least some searches should hit.
            if (i == 2 && !model_.weeks.empty()) {
                // A piece of a text that is there, one line of it.
                auto week = model_.weeks.begin();
                std::advance(week, below(int(model_.weeks.size())));
                const QString day = week->second.texts[below(kDayBoxCount)];
                if (!day.isEmpty()) {
                    const int from = below(int(day.size()));
                    // One to six characters from a random position, cut at the first newline. It
                    // may come out empty when the cut starts at a newline, and an empty term is
                    // then skipped.
                    term = day.mid(from, 1 + below(6)).section(u'\n', 0, 0);
                }
            }
            if (!term.isEmpty())
                checkSearch(term);
            what += " \"" + text(term) + "\"";
        }
        return what;
    }

    std::string randomStep()
    {
        // Rolls out of 100: 30 single edit, 8 multi-save edit, 4 clear, 5 restore, 6 slot, 5
        // month, 3 year, 16 clock move, 2 reopen, 1 locked out, 4 indexing pause, and the
        // remaining 16 search.
        const int roll = below(100);
        if (roll < 30)
            return edit(1);
        if (roll < 38)
            return edit(2 + below(5));
        if (roll < 42) {
            hand(cursor_, WeekMemos{}, SaveReason::Clear);
            return "clear " + nameOf(cursor_);
        }
        if (roll < 47)
            return restore();
        if (roll < 53)
            cursor_ = cursor_.withSlot(1 + below(WeekKey::kSlots));
        else if (roll < 58)
            cursor_ = cursor_.withMonth(cursor_.year(), 1 + below(12));
        else if (roll < 61)
            cursor_ = cursor_.withMonth(2024 + below(4), cursor_.month());
        if (roll < 61)
            return "switch to " + nameOf(cursor_);
        if (roll < 77)
            return moveClock();
        if (roll < 79) {
            const bool take = below(2) == 0;
            store_.reset();
            // A reopen picks at random between taking the lock and assuming it is already held.
            open(take ? NotesStore::Access::TakeLock : NotesStore::Access::LockHeld);
            return take ? "reopen, taking the lock" : "reopen";
        }
        if (roll < 80)
            return lockedOut();
        if (roll < 84)
            return pauseForIndexing();
        return search();
    }

    void checkSearch(const QString &term)
    {
        SCOPED_TRACE("search \"" + text(term) + "\"");
        using Day = std::tuple<int, int, int, int>; // year, month, slot, weekday
        std::set<Day> expected, found;
        for (const auto &[week, model] : model_.weeks) {
            for (int day = 0; day < kDayBoxCount; ++day) {
                // A day is expected when its joined text holds the whole term, ignoring case.
                // Cleared or empty days never match a non-empty term.
                if (model.texts[day].contains(term, Qt::CaseInsensitive))
                    expected.insert({week.year(), week.month(), week.slot(), day});
            }
        }
        // INT_MAX as the limit, so no result is cut off.
        const std::vector<SearchHit> hits = store_->search(term, INT_MAX);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const SearchHit &hit = hits[i];
            found.insert({hit.year, hit.month, hit.slot, hit.day});
            // Order is checked only by month: 2026-06 gives 202606, and each hit's value must not
            // exceed the one before it. Order within a month is not checked.
            if (i > 0) { // newest first
                EXPECT_GE(hits[i - 1].year * 100 + hits[i - 1].month, hit.year * 100 + hit.month);
            }
        }
        // The set is smaller than the hit list only if some day appeared twice.
        EXPECT_EQ(found.size(), hits.size()) << "a day found twice";
        // Lists the days in days that are missing from others, for the failure message.
        const auto beyond = [](const std::set<Day> &days, const std::set<Day> &others) {
            std::ostringstream out;
            for (const auto &[year, month, slot, day] : days) {
                if (!others.contains({year, month, slot, day}))
                    out << ' ' << year << '-' << month << " slot " << slot << " day " << day;
            }
            return out.str();
        };
        EXPECT_TRUE(found == expected) << "not found:" << beyond(expected, found)
                                       << "; found but not there:" << beyond(found, expected);
    }

    void checkWeek(const WeekKey &key, const ModelWeek &week)
    {
        SCOPED_TRACE("week " + nameOf(key));
        const WeekNote loaded = store_->load(key);
        for (int day = 0; day < kDayBoxCount; ++day)
            EXPECT_EQ(loaded[day].stored(), week.memos[day]) << "day " << day;

        const std::vector<WeekVersion> listed = store_->versions(key);
        const auto listedHas = [&listed](const WeekMemos &memos) {
            return std::any_of(listed.begin(), listed.end(), [&](const WeekVersion &v) { return v.memos == memos; });
        };
        // Every covered state must be listed, except a state equal to the current memos.
        for (const Kept *kept : model_.covered(week, now())) {
            EXPECT_TRUE(listedHas(kept->memos) || kept->memos == week.memos)
                << "the state replaced at " << kept->replacedAt << " is not listed (now " << now() << ")";
        }
        // Nothing the week never held, and the thinning done at the writer's last daily round.
        std::map<QDate, int> thinnedDays;
        for (const WeekVersion &version : listed) {
            // Each listed version must equal some state the model ever kept for this week.
            EXPECT_TRUE(std::any_of(week.kept.begin(), week.kept.end(), [&](const Kept &k) { return k.memos == version.memos; }))
                << "version " << version.id << " was never a kept state";
            // No listed version may be older than 90 days before the last thinning.
            EXPECT_GE(version.replacedAt, model_.lastThinning - 90 * kDay) << "version " << version.id;
            // Versions more than 7 days older than the last thinning have been thinned to the
            // day's last one. For example, with the last round at time T, two versions replaced on
            // the same local day before T minus 7 days fail the check.
            if (version.replacedAt < model_.lastThinning - 7 * kDay) {
                EXPECT_EQ(++thinnedDays[localDay(version.replacedAt)], 1) << "version " << version.id;
            }
        }
    }

    void check()
    {
        // Waits for the writer to finish pending work; if the flush fails, the rest of the check
        // is pointless, so ASSERT ends it.
        ASSERT_TRUE(store_->flush());
        QCoreApplication::processEvents(); // the writer's reports
        EXPECT_TRUE(failures_.isEmpty()) << text(failures_.join(u'\n'));
        for (const auto &[key, week] : model_.weeks) {
            if (everything_ || touched_.contains(key))
                checkWeek(key, week);
        }
        QStringList copies, expected;
        // prepend reverses the store's list, so this equals the model's ascending set only if
        // backups() lists the newest copy first, as front() below assumes.
        for (const DailyCopy &copy : store_->backups())
            copies.prepend(copy.day.toString(Qt::ISODate));
        for (const QDate &day : model_.copiesKept())
            expected << day.toString(Qt::ISODate);
        EXPECT_EQ(text(copies.join(u' ')), text(expected.join(u' '))) << "daily copies";
        if (everything_ && !copies.empty()) {
            // On full checks, the newest copy must also open as a database that passes an
            // integrity check.
            Database newest(store_->backups().front().path);
            EXPECT_EQ(newest.integrityCheck(), QStringLiteral("ok"));
        }
    }

    std::uint64_t seed_;
    std::mt19937_64 random_;
    test::ProgramFolderFixture folder_;
    NotesPaths paths_ = NotesPaths::of(folder_.folder());
    // The fake clock starts at 09:00 on 2026-06-01 local time and moves only through moveClock().
    test::FakeClock clock_{QDateTime(QDate(2026, 6, 1), QTime(9, 0))};
    std::unique_ptr<NotesStore> store_;
    Model model_;
    WeekKey cursor_ = *WeekKey::of(2026, 6, 1);
    // Weeks saved during the current step; run() empties it before each step.
    std::set<WeekKey> touched_;
    bool everything_ = true;
    QStringList failures_;
};

std::uint64_t envNumber(const char *name, std::uint64_t fallback)
{
    bool ok = false;
    // An unset or non-numeric variable gives ok false, so the fallback is used.
    const std::uint64_t value = qgetenv(name).toULongLong(&ok);
    return ok ? value : fallback;
}

void runSeed(std::uint64_t seed)
{
    // 2000 steps unless TAVI_MODEL_STEPS says otherwise.
    StoreModelRun(seed).run(int(envNumber("TAVI_MODEL_STEPS", 2000)));
}

} // namespace

TEST(StoreModel, Seed1) { runSeed(1); }
TEST(StoreModel, Seed2) { runSeed(2); }
TEST(StoreModel, Seed3) { runSeed(3); }
TEST(StoreModel, Seed4) { runSeed(4); }
TEST(StoreModel, Seed5) { runSeed(5); }

TEST(StoreModel, ChosenSeed)
{
    // Without TAVI_MODEL_SEED the test is skipped. A value that does not parse as a number runs
    // seed 0.
    if (qEnvironmentVariableIsEmpty("TAVI_MODEL_SEED"))
        GTEST_SKIP() << "set TAVI_MODEL_SEED (and TAVI_MODEL_STEPS) to run one seed";
    runSeed(envNumber("TAVI_MODEL_SEED", 0));
}
