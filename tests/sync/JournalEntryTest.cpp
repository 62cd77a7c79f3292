/*
 * Checks the CalDAV journal entry format and the multistatus reader. It covers which calendar date
 * a day box maps to, and that written entries read back as the same day, text and time. It also
 * checks that broken or foreign input is refused with a reason, when an attached RTF is taken or
 * dropped, and that multistatus bodies are parsed or refused within size and depth bounds.
 */
#include "sync/DavXml.h"
#include "sync/JournalEntry.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

DayRef dayOf(int year, int month, int slot, int day)
{
    return {WeekKey::of(year, month, slot).value(), day};
}

TEST(JournalEntry, DatesOtherProgramsSortBy)
{
    struct Case {
        DayRef day;
        QDate date;
    };
    // A slot's day n is that slot's Monday plus n-1 days. E.g. slot 2 day 1 is slot 1's Monday, 30
    // November, plus seven days: 7 December.
    const Case cases[] = {
        {dayOf(2026, 12, 1, 1), QDate(2026, 11, 30)}, // 1 December 2026 is a Tuesday: its week's Monday
        {dayOf(2026, 12, 1, 5), QDate(2026, 12, 4)},
        {dayOf(2026, 12, 1, 6), QDate(2026, 12, 5)},  // the sixth box: that week's Saturday
        {dayOf(2026, 12, 2, 1), QDate(2026, 12, 7)},  // day 8
        {dayOf(2026, 2, 5, 3), QDate(2026, 2, 25)},   // day 29 of a short February is 1 March, a Sunday
        {dayOf(2027, 8, 1, 1), QDate(2027, 7, 26)},   // 1 August 2027 is a Sunday
    };
    for (const Case &c : cases)
        EXPECT_EQ(JournalEntry::dateOf(c.day), c.date) << JournalEntry::uidOf(c.day).toStdString();
}

TEST(JournalEntry, WrittenEntriesReadBackAsTheSameDay)
{
    const QDateTime modified(QDate(2026, 12, 9), QTime(8, 30, 15), Qt::UTC);
    // One line, two lines with ';', ',' and '\\' that iCalendar text must escape, and an empty
    // day, which is stored as empty bytes.
    for (const QString &text : {QStringLiteral("一行"), QStringLiteral("两行\n第二行;,\\"), QString()}) {
        const DayRef day = dayOf(2026, 12, 3, 6);
        const QByteArray stored = text.isEmpty() ? QByteArray() : DayNote::fromPlainText(text).stored();
        const QByteArray ics = JournalEntry::write(day, stored, modified);
        // Slot 3 shows as C. Its Monday is 30 November plus 14 days, 14 December, so day 6 is 19
        // December.
        EXPECT_TRUE(ics.contains("UID:tavi-2026-12-C-6"));
        EXPECT_TRUE(ics.contains("DTSTART;VALUE=DATE:20261219"));
        EXPECT_TRUE(ics.contains(JournalEntry::summaryOf(day).toUtf8()));
        const auto read = JournalEntry::read(ics);
        ASSERT_TRUE(std::holds_alternative<JournalEntry::Read>(read)) << std::get<QString>(read).toStdString();
        const auto &entry = std::get<JournalEntry::Read>(read);
        EXPECT_EQ(entry.day, day);
        EXPECT_EQ(entry.stored, stored);
        // An entry this code wrote, RTF included, reads back as not edited elsewhere.
        EXPECT_FALSE(entry.editedElsewhere);
        EXPECT_EQ(entry.modified, modified);
    }
    EXPECT_EQ(JournalEntry::summaryOf(dayOf(2026, 12, 1, 6)), QStringLiteral("2026年12月 A 周六/日"));
}

TEST(JournalEntry, HostileOrForeignInputIsRefusedInWords)
{
    const QByteArray ours = JournalEntry::write(dayOf(2026, 1, 1, 1), DayNote::fromPlainText(QStringLiteral("x")).stored(), {});
    // Empty, not iCalendar, a VEVENT rather than a VJOURNAL, a foreign UID, three UIDs with a
    // month, slot or day the test expects refused, half of a valid entry, and one byte over
    // kMaxBytes.
    const QByteArray cases[] = {
        "",
        "not a calendar",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:tavi-2026-1-A-1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:someone-else\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:tavi-2026-13-A-1\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:tavi-2026-1-F-1\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:tavi-2026-1-A-7\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n",
        ours.left(ours.size() / 2),
        QByteArray(JournalEntry::kMaxBytes + 1, 'A'),
    };
    for (const QByteArray &ics : cases) {
        const auto read = JournalEntry::read(ics);
        // Only the half entry may still parse.
        if (const auto *entry = std::get_if<JournalEntry::Read>(&read)) {
            // A cut entry may still name its day; it is then a text another program left.
            EXPECT_EQ(ics, ours.left(ours.size() / 2));
            EXPECT_EQ(entry->day, dayOf(2026, 1, 1, 1));
        } else {
            // A refusal must carry a reason in words.
            EXPECT_FALSE(std::get<QString>(read).isEmpty());
        }
    }
}

// An entry of a day whose DESCRIPTION is text and whose one ATTACH is given.
QByteArray entryWithAttachment(const QString &text, const QByteArray &fmttype, const QByteArray &data)
{
    // The text goes in unescaped and unfolded, which the test's text allows: it holds no ASCII
    // comma, semicolon, backslash or newline.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\nBEGIN:VJOURNAL\r\nUID:tavi-2026-1-A-1\r\n"
           "DESCRIPTION:" + text.toUtf8() + "\r\nATTACH;ENCODING=BASE64;VALUE=BINARY;FMTTYPE=" + fmttype + ":"
        + data.toBase64() + "\r\nEND:VJOURNAL\r\nEND:VCALENDAR\r\n";
}

QByteArray gzipped(const QByteArray &data)
{
    // Runs the system gzip, feeding data on stdin and reading the packed stream from stdout.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c")});
    gzip.write(data);
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

TEST(JournalEntry, TheRtfTravelsPackedAndOnlyAWholeRtfIsTaken)
{
    // Repeated twenty times so that packing has plenty to gain.
    const QString text = QStringLiteral("上午九点开会，讨论本周的工作安排。下午完成报告初稿。").repeated(20);
    const QByteArray rtf = DayNote::fromPlainText(text).stored();
    // The written entry, with both the text and the packed RTF, is smaller than the bare RTF
    // alone.
    EXPECT_LT(JournalEntry::write(dayOf(2026, 1, 1, 1), rtf, {}).size(), rtf.size()); // text and RTF below the RTF

    struct Case {
        const char *what;
        QByteArray fmttype;
        QByteArray data;
        bool rtfTaken;
    };
    // Only a whole gzip stream or a plain text/rtf attachment is taken. The other cases are a
    // stream with nine bytes cut, one unpacking to something other than RTF, one unpacking to 65
    // MiB, and garbage behind gzip's opening bytes.
    const Case cases[] = {
        {"another program's gzip", "application/gzip", gzipped(rtf), true},
        {"an earlier version's plain RTF", "text/rtf", rtf, true},
        {"a cut stream", "application/gzip", gzipped(rtf).chopped(9), false},
        {"not RTF inside", "application/gzip", gzipped("plain words"), false},
        {"unpacking past the limit", "application/gzip", gzipped(QByteArray(65 * 1024 * 1024, '{')), false},
        {"garbage", "application/gzip", "\x1f\x8b\x08garbage", false},
    };
    for (const Case &c : cases) {
        const auto read = JournalEntry::read(entryWithAttachment(text, c.fmttype, c.data));
        ASSERT_TRUE(std::holds_alternative<JournalEntry::Read>(read)) << c.what;
        const auto &entry = std::get<JournalEntry::Read>(read);
        // Without the RTF the day is the DESCRIPTION's text, marked as edited elsewhere.
        EXPECT_EQ(entry.editedElsewhere, !c.rtfTaken) << c.what;
        // The plain text matches in every case, whether it came from the RTF or from DESCRIPTION.
        EXPECT_EQ(DayNote(entry.stored).plainText(), text) << c.what;
    }
}

TEST(DavXml, MultistatusIsReadWithinBounds)
{
    // Three responses: one mixing a 200 and a 404 propstat, a bare 404, and a calendar collection
    // naming its principal.
    const QByteArray good = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">
 <d:response><d:href>/anna/tavi-weekly/a.ics</d:href>
  <d:propstat><d:prop><d:getetag>"1"</d:getetag><c:calendar-data>BEGIN:VCALENDAR</c:calendar-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
  <d:propstat><d:prop><d:displayname/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>
 <d:response><d:href>/anna/tavi-weekly/b.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
 <d:response><d:href>/anna/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>
  <c:supported-calendar-component-set><c:comp name="VJOURNAL"/></c:supported-calendar-component-set>
  <d:current-user-principal><d:href>/anna/</d:href></d:current-user-principal></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:sync-token>http://radicale.org/ns/sync/abc</d:sync-token>
</d:multistatus>)";
    const auto read = DavXml::readMultistatus(good);
    ASSERT_TRUE(std::holds_alternative<Multistatus>(read));
    const Multistatus &status = std::get<Multistatus>(read);
    ASSERT_EQ(status.resources.size(), 3u);
    // The etag keeps its quotes, and the 404 propstat does not cost the resource its 200
    // properties.
    EXPECT_EQ(status.resources[0].etag, QStringLiteral("\"1\""));
    EXPECT_EQ(status.resources[0].calendarData, "BEGIN:VCALENDAR");
    EXPECT_EQ(status.resources[1].status, 404);
    EXPECT_TRUE(status.resources[2].isCalendar);
    EXPECT_EQ(status.resources[2].components, QStringList{QStringLiteral("VJOURNAL")});
    EXPECT_EQ(status.resources[2].principal, QStringLiteral("/anna/"));
    EXPECT_EQ(status.syncToken, QStringLiteral("http://radicale.org/ns/sync/abc"));

    // A hundred nested unknown elements, which must be refused for depth.
    QByteArray deep = "<d:multistatus xmlns:d=\"DAV:\"><d:response>";
    for (int i = 0; i < 100; ++i)
        deep += "<d:x>";
    // Empty, a foreign root, an unclosed body, the deep one, and entity expansion. There a is 10
    // characters, b is 8 of them (80), and three b's make 240. The last is one byte over
    // kMaxBodyBytes.
    const QByteArray bad[] = {
        "", "<html/>", "<d:multistatus xmlns:d=\"DAV:\"><d:response>", deep,
        "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<d:multistatus xmlns:d=\"DAV:\"><d:sync-token>&b;&b;&b;</d:sync-token></d:multistatus>",
        QByteArray(DavXml::kMaxBodyBytes + 1, ' '),
    };
    for (const QByteArray &body : bad)
        EXPECT_TRUE(std::holds_alternative<QString>(DavXml::readMultistatus(body))) << body.left(80).toStdString();
}

} // namespace
