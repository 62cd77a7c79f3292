/*
 * Reads and writes the background list file and turns its lines into the list. Both load and
 * takeEdited end in takeLines, which sets current, entries, linesRead and index from one set of
 * lines. A missing file is first written to disk as the default list, then taken.
 */
#include "backgrounds/BackgroundList.h"

#include "formats/LineFile.h"

namespace tavi {

const char *const kDefaultBackground = "A1.bmp";

std::optional<QStringList> readBackgroundList(const QString &path)
{
    return readLineFile(path, NulByte::EndsText);
}

void BackgroundList::load(const QString &path, bool changed)
{
    linesRead = 0;
    std::optional<QStringList> lines = readBackgroundList(path);
    if (!lines) {
        const QString name = QString::fromLatin1(kDefaultBackground);
        BackgroundList{name, {name, name}}.save(path);
        current = name;
        entries = {name, name};
        linesRead = 2;
        index = 0;
        return;
    }
    takeLines(std::move(*lines), changed);
}

void BackgroundList::save(const QString &path) const
{
    writeLineFile(path, QStringList{current} + entries.mid(1));
}

void BackgroundList::takeEdited(const BackgroundList &edited)
{
    const bool changed = edited.current != current;
    // These are the lines save would write for the edited list, so taking them matches reading
    // that file back.
    takeLines(QStringList{edited.current} + edited.entries.mid(1), changed);
}

void BackgroundList::takeLines(QStringList lines, bool changed)
{
    // Reached only from load, since takeEdited always passes at least one line; the list stays as
    // it was, with linesRead at the 0 load set.
    if (lines.isEmpty())
        return;
    current = lines.first();
    entries = std::move(lines);
    linesRead = int(entries.size());
    for (int i = 0; i < linesRead; ++i) {
        // current is always entry 0, so unchanged ends at the last line; changed ends at the last
        // match, e.g. lines B, A, B, C give index 2 when changed, 3 when not.
        if (entries[i] == current)
            index = changed ? i : linesRead - 1;
    }
}

} // namespace tavi
