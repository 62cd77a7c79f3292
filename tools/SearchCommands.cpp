// The search, as the program's search finds, and its index.
#include "notes/NotesSearch.h"
#include "notes/WeekDayName.h"
#include "storage/Database.h"
#include "tools/Commands.h"

#include <limits>

namespace tavi::cli {

namespace {

// search: one line per day that holds TEXT, newest first: year, month, slot,
// weekday and the line of the day that holds it. Exit 1 when nothing holds it.
int searchDays(Args raw)
{
    const Arguments args(raw, {text("folder")}, {"the TEXT to look for", {text("TEXT").nonEmpty()}, true});
    std::vector<SearchHit> hits;
    try {
        hits = openStore(folderOf(args), NotesStore::Access::Read)->search(*args.text("TEXT"), std::numeric_limits<int>::max());
    } catch (const DatabaseError &error) {
        printErr(QStringLiteral("cannot search (tavi-cli reindex makes the index anew): %1").arg(error.reason()));
        return 1;
    }
    QString out;
    for (const SearchHit &hit : hits) {
        const qsizetype start = hit.text.lastIndexOf(u'\n', hit.at) + 1;
        const qsizetype end = hit.text.indexOf(u'\n', hit.at);
        out += QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(hit.year)
                   .arg(hit.month)
                   .arg(QChar(u'A' + hit.slot - 1))
                   .arg(weekdayHeading(hit.day + 1), hit.text.mid(start, end < 0 ? -1 : end - start));
    }
    writeOut(out.toUtf8());
    return hits.empty() ? 1 : 0;
}

int reindex(Args raw)
{
    openStore(folderOf(Arguments(raw, {text("folder")})), NotesStore::Access::TakeLock)->reindex();
    return 0;
}

const Command kCommands[] = {
    {"search", "search [--folder DIR] [--] TEXT",
     "print each day that holds TEXT (any year, newest first): year, month, slot, weekday and its line", searchDays},
    {"reindex", "reindex [--folder DIR]", "make the search index anew from every week", reindex},
};

} // namespace

std::span<const Command> searchCommands() { return kCommands; }

} // namespace tavi::cli
