// What a day box and a week show: a note file read as a day box reads it, a
// week printed or exported as the program exports it.
#include "formats/LineFile.h"
#include "notes/WeekDayName.h"
#include "notes/WeekExport.h"
#include "tools/Commands.h"

#include <QFile>

namespace tavi::cli {

namespace {

// The note held in FILE as the notes database would hold it; nothing (with a
// message) when the file cannot be read.
std::optional<DayNote> readNote(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printErr(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return DayNote(file.readAll());
}

QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

WeekNote loadWeek(const Arguments &args)
{
    return openStore(folderOf(args), NotesStore::Access::Read)->load(weekOf(args));
}

int rtfToText(Args raw)
{
    const std::optional<DayNote> note = readNote(*Arguments(raw, {}, oneFile()).text("FILE"));
    if (!note)
        return 1;
    writeOut(withLineFeeds(note->plainText()).toUtf8() + '\n');
    return 0;
}

int rtfRoundTrip(Args raw)
{
    const std::optional<DayNote> note = readNote(*Arguments(raw, {}, oneFile()).text("FILE"));
    if (!note)
        return 1;
    writeOut(DayNote::fromDocument(note->document()).stored());
    return 0;
}

int printWeek(Args raw)
{
    const WeekNote week = loadWeek(Arguments(raw, weekOptions()));
    QString out;
    for (int day = 0; day < kDayBoxCount; ++day) {
        out += weekdayHeading(day + 1) + u'\n';
        const QString text = withLineFeeds(week[day].plainText());
        if (!text.isEmpty())
            out += text + u'\n';
        if (day + 1 < kDayBoxCount)
            out += u'\n';
    }
    writeOut(out.toUtf8());
    return 0;
}

int exportWeek(Args raw)
{
    const Arguments args(raw, weekOptions(), oneFile("OUT"));
    const WeekNote week = loadWeek(args);
    try {
        writeExport(*args.text("OUT"), exportLines(plainTexts(week)));
    } catch (const FileError &error) {
        printErr(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}

const Command kCommands[] = {
    {"rtf-to-text", "rtf-to-text FILE", "print the plain text a day box shows after reading FILE (UTF-8)",
     rtfToText},
    {"rtf-roundtrip", "rtf-roundtrip FILE", "read FILE into a day box and print the box's RTF", rtfRoundTrip},
    {"week", "week [--folder DIR] --slot A..E --month N [--year YYYY]",
     "print a week's six day boxes from DIR's notes database", printWeek},
    {"export", "export [--folder DIR] --slot A..E --month N [--year YYYY] OUT",
     "write a week's export text file (GBK, CR LF) as the program's export does", exportWeek},
};

} // namespace

std::span<const Command> weekCommands() { return kCommands; }

} // namespace tavi::cli
