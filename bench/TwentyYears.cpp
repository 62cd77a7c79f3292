/*
 * Builds a large sample notes database for benchmarks. twentyYearsDay derives each box's text from
 * a running box counter n. writeTwentyYears walks years, months and slots, storing each week's six
 * boxes and, optionally, its plain text. Everything runs inside one transaction that commits after
 * the search index is rebuilt. Weeks left out by the filter still advance n, so any written week's
 * text is the same whichever filter is used.
 */
#include "bench/TwentyYears.h"

#include "bench/WeekSample.h"
#include "notes/DayNote.h"
#include "notes/NotesDatabase.h"
#include "notes/NotesSearch.h"
#include "storage/Database.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace tavi::bench {
namespace {

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A failed open or write ends the whole run through qFatal.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int twentyYearsFirst()
{
    // The current year minus 19, so the last of the twenty years is the current one.
    return QDate::currentDate().year() - kTwentyYears + 1;
}

RtfDocument twentyYearsDay(int n, int day)
{
    // n/6 is fixed within a week, so the six boxes take consecutive sample texts: week 0 gives
    // texts 0, 1, 2, 3, 4, 0.
    RtfDocument doc = dayNotes((n / 6 + day) % 5);
    doc.append(QStringLiteral("第%1天的小结。\n").arg(n), {});
    // Boxes 17, 57, 97 and so on, one in forty.
    if (n % 40 == 17)
        doc.append(QStringLiteral("下午去医院体检，记得空腹。\n"), {});
    // With all weeks written, n runs up to 7199, so all three boxes exist.
    if (n == 123 || n == 4567 || n == 7001)
        doc.append(QStringLiteral("Read about the Zeppelin airships.\n"), {});
    return doc;
}

void writeTwentyYears(const QString &path, const QString &textsFolder, Weeks weeks)
{
    createNotesDatabase(path);
    NotesDatabase db;
    if (!db.open(path))
        qFatal("cannot open %s", qPrintable(path));
    Database &database = db.database();
    if (!textsFolder.isEmpty())
        QDir().mkpath(textsFolder);
    // Every week and the index go into one transaction, committed at the end.
    database.exec("BEGIN");
    int n = 0;
    const int first = twentyYearsFirst();
    const QDate today = QDate::currentDate();
    for (int year = first; year < first + kTwentyYears; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int slot = 1; slot <= 5; ++slot) {
                WeekMemos memos;
                QString plain;
                // A week outside the chosen filter is skipped but still counted.
                const bool left = (weeks == Weeks::ThisMonth && (year != today.year() || month != today.month()))
                    || (weeks == Weeks::ThisYear && year != today.year());
                if (left) {
                    n += kDayBoxCount; // the days keep their numbers, and so their texts
                    continue;
                }
                for (int day = 0; day < kDayBoxCount; ++day, ++n) {
                    const DayNote note = DayNote::fromDocument(twentyYearsDay(n, day));
                    memos[day] = note.stored();
                    plain += note.plainText() + u'\n';
                }
                db.writeWeek(*WeekKey::of(year, month, slot), memos);
                if (!textsFolder.isEmpty())
                    writeText(QDir(textsFolder).filePath(QStringLiteral("%1-%2-%3.txt")
                                                             .arg(year)
                                                             .arg(month, 2, 10, QChar(u'0'))
                                                             .arg(slot)),
                              plain);
            }
        }
    }
    // Built once over every written week, before the commit.
    rebuildSearchIndex(database);
    database.exec("COMMIT");
}

} // namespace tavi::bench
