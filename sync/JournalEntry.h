#pragma once

#include "notes/DayNote.h"
#include "notes/WeekKey.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace tavi {

// One day box of one week page: what a calendar entry stands for.
struct DayRef {
    WeekKey week;
    int day = 1; // 1 Monday .. 6 Saturday and Sunday
    friend auto operator<=>(const DayRef &, const DayRef &) = default;
};

// A day box as a VJOURNAL entry (RFC 5545). The UID names the box
// ("tavi-2026-12-A-1"); DTSTART is a date other programs can sort by; the
// DESCRIPTION holds the plain text for them and an inline ATTACH the day's own
// RTF (gzipped, base64; text/rtf as it is from earlier versions), so formatting
// survives a round through the server.
class JournalEntry {
public:
    // Entries larger than this are refused unread: a day box holds far less.
    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

    static QString uidOf(const DayRef &day);
    static std::optional<DayRef> dayOfUid(const QString &uid);
    // Day d (Monday..Friday) of the Monday-start week that holds day
    // 1 + 7·(slot − 1) of the month; that week's Saturday for the sixth box.
    static QDate dateOf(const DayRef &day);
    // "2026年12月 A 周一"; the sixth box "周六/日".
    static QString summaryOf(const DayRef &day);

    // The calendar object to upload for a day's stored note.
    static QByteArray write(const DayRef &day, const QByteArray &stored, const QDateTime &modified);

    struct Read {
        DayRef day;
        // The note as this folder stores it: the RTF when the text still
        // matches it, else the DESCRIPTION as plain text.
        QByteArray stored;
        bool editedElsewhere = false; // the text no longer matches the RTF: its formatting is gone
        std::optional<QDateTime> modified;
    };
    // A calendar object from the server, every byte treated as hostile:
    // the entry, or why it cannot be one of ours (not ours, too large, not iCalendar).
    static std::variant<Read, QString> read(const QByteArray &ics);
    // read's refusal of a well-formed entry that another program made: left alone, not a fault.
    static QString notOurs();
};

// The text as compared with the server's: line breaks as LF, no control
// characters iCalendar cannot carry, no white space at either end.
QString comparableText(const QString &text);

} // namespace tavi
