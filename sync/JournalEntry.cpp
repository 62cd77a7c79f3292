#include "sync/JournalEntry.h"

#include "notes/WeekDayName.h"

#include <QRegularExpression>

#include <libical/ical.h>
#include <zlib.h>

#include <memory>

namespace tavi {
namespace {

constexpr char kRtfType[] = "text/rtf";
constexpr char kGzipType[] = "application/gzip";
// A day's RTF unpacked from the server is refused beyond this: a small entry may unpack into gigabytes.
constexpr qsizetype kMaxRtfBytes = 64 * 1024 * 1024;

struct FreeComponent {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, FreeComponent>;

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// libical's default is to abort on some errors in some builds; the server's bytes must never do that.
void keepLibicalQuiet()
{
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)once;
}

// The RTF travels gzipped: a Chinese day's RTF is mostly \'xx escapes and
// shrinks about fourfold, and servers such as Radicale read every entry of a
// calendar to answer one request, and phones download every entry.
QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    // windowBits 15 + 16: a gzip wrapper with no name and no time, so the same day writes the same bytes.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(result == Z_STREAM_END ? qsizetype(stream.total_out) : 0);
    deflateEnd(&stream);
    return packed;
}

// Unpacks a gzip stream from the server, no larger than limit; nullopt for anything else.
std::optional<QByteArray> gunzip(const QByteArray &packed, qsizetype limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    QByteArray data;
    char chunk[64 * 1024];
    int result = Z_OK;
    // A cut or damaged stream ends in an error from inflate, never in Z_STREAM_END.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        data.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (data.size() > limit)
            break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || data.size() > limit)
        return std::nullopt;
    return data;
}

} // namespace

QString comparableText(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    lines.replace(QChar(0x2028), u'\n');
    // iCalendar text carries no other control characters; a server or libical may drop them.
    lines.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0x7f; });
    // Servers and libical may drop white space at either end of a value.
    return lines.trimmed();
}

QString JournalEntry::notOurs()
{
    return QStringLiteral("不是本程序的条目");
}

QString JournalEntry::uidOf(const DayRef &day)
{
    return QStringLiteral("tavi-%1-%2-%3-%4")
        .arg(day.week.year())
        .arg(day.week.month())
        .arg(day.week.slotLetter())
        .arg(day.day);
}

std::optional<DayRef> JournalEntry::dayOfUid(const QString &uid)
{
    static const QRegularExpression pattern(QStringLiteral("^tavi-(\\d{4})-(\\d{1,2})-([A-E])-([1-6])$"));
    const QRegularExpressionMatch match = pattern.match(uid);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<int> slot = WeekKey::slotOfLetter(match.captured(3));
    if (!slot)
        return std::nullopt;
    const std::optional<WeekKey> week = WeekKey::of(match.captured(1).toInt(), match.captured(2).toInt(), *slot);
    if (!week)
        return std::nullopt;
    return DayRef{*week, match.captured(4).toInt()};
}

QDate JournalEntry::dateOf(const DayRef &day)
{
    // Day 29 of a short month lies in the next one: the slot stays the key, the date only sorts.
    const QDate anchor = QDate(day.week.year(), day.week.month(), 1).addDays(7 * (day.week.slot() - 1));
    const QDate monday = anchor.addDays(1 - anchor.dayOfWeek());
    return monday.addDays(day.day - 1);
}

QString JournalEntry::summaryOf(const DayRef &day)
{
    const QString weekday = day.day == kDayBoxCount ? QStringLiteral("周六/日")
                                                    : QStringLiteral("周") + weekdayNumeral(day.day);
    return QStringLiteral("%1年%2月 %3 %4").arg(day.week.year()).arg(day.week.month()).arg(day.week.slotLetter()).arg(weekday);
}

QByteArray JournalEntry::write(const DayRef &day, const QByteArray &stored, const QDateTime &modified)
{
    keepLibicalQuiet();
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tavi//Weekly Notes//ZH"));
    icalcomponent *journal = icalcomponent_new(ICAL_VJOURNAL_COMPONENT);
    icalcomponent_add_component(calendar.get(), journal);

    const QByteArray uid = uidOf(day).toUtf8();
    icalcomponent_add_property(journal, icalproperty_new_uid(uid.constData()));
    const QDateTime utc = modified.toUTC();
    icaltimetype stamp = icaltime_from_timet_with_zone(utc.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(journal, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(journal, icalproperty_new_lastmodified(stamp));
    const QDate date = dateOf(day);
    icaltimetype start = icaltime_null_date();
    start.year = date.year();
    start.month = date.month();
    start.day = date.day();
    start.is_date = 1;
    icalcomponent_add_property(journal, icalproperty_new_dtstart(start));
    const QByteArray summary = summaryOf(day).toUtf8();
    icalcomponent_add_property(journal, icalproperty_new_summary(summary.constData()));
    const QByteArray description = comparableText(DayNote(stored).plainText()).toUtf8();
    icalcomponent_add_property(journal, icalproperty_new_description(description.constData()));

    // An inline ATTACH: servers written over vobject (Radicale) cannot write back a base64 X- property.
    const QByteArray base64 = gzip(stored).toBase64();
    icalattach *data = icalattach_new_from_data(base64.constData(), nullptr, nullptr);
    icalproperty *rtf = icalproperty_new_attach(data);
    icalattach_unref(data);
    icalproperty_add_parameter(rtf, icalparameter_new_encoding(ICAL_ENCODING_BASE64));
    icalproperty_add_parameter(rtf, icalparameter_new_value(ICAL_VALUE_BINARY));
    icalproperty_add_parameter(rtf, icalparameter_new_fmttype(kGzipType));
    const QByteArray fileName = uid + ".rtf.gz";
    icalproperty_add_parameter(rtf, icalparameter_new_filename(fileName.constData()));
    icalcomponent_add_property(journal, rtf);

    // The caller's copy: libical's ring buffer is per thread and outlives a sync thread unfreed.
    char *ics = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray text(ics);
    icalmemory_free_buffer(ics);
    return text;
}

std::variant<JournalEntry::Read, QString> JournalEntry::read(const QByteArray &ics)
{
    keepLibicalQuiet();
    if (ics.size() > kMaxBytes)
        return QStringLiteral("条目过大（%1 字节）").arg(ics.size());
    // libical reads up to the first NUL; iCalendar text holds none.
    const QByteArray terminated(ics.constData(), qsizetype(qstrnlen(ics.constData(), size_t(ics.size()))));
    Component calendar(icalparser_parse_string(terminated.constData()));
    if (!calendar)
        return QStringLiteral("不是 iCalendar 数据");
    icalcomponent *journal = icalcomponent_isa(calendar.get()) == ICAL_VJOURNAL_COMPONENT
        ? calendar.get()
        : icalcomponent_get_first_component(calendar.get(), ICAL_VJOURNAL_COMPONENT);
    if (!journal)
        return QStringLiteral("不是日志条目（VJOURNAL）");
    icalproperty *uidProperty = icalcomponent_get_first_property(journal, ICAL_UID_PROPERTY);
    const std::optional<DayRef> day = dayOfUid(uidProperty ? text(icalproperty_get_uid(uidProperty)) : QString());
    if (!day)
        return notOurs();

    Read read{*day, {}, false, std::nullopt};
    icalproperty *descriptionProperty = icalcomponent_get_first_property(journal, ICAL_DESCRIPTION_PROPERTY);
    const QString description =
        comparableText(descriptionProperty ? text(icalproperty_get_description(descriptionProperty)) : QString());
    std::optional<QByteArray> rtf;
    for (icalproperty *attach = icalcomponent_get_first_property(journal, ICAL_ATTACH_PROPERTY); attach;
         attach = icalcomponent_get_next_property(journal, ICAL_ATTACH_PROPERTY)) {
        icalparameter *type = icalproperty_get_first_parameter(attach, ICAL_FMTTYPE_PARAMETER);
        icalattach *data = icalproperty_get_attach(attach);
        if (!type || !data || icalattach_get_is_url(data))
            continue;
        const char *value = reinterpret_cast<const char *>(icalattach_get_data(data));
        const QByteArray bytes = QByteArray::fromBase64(QByteArray(value ? value : ""));
        // Entries written before the RTF was gzipped hold it as it is.
        const char *fmttype = icalparameter_get_fmttype(type);
        if (qstricmp(fmttype, kRtfType) == 0) {
            rtf = bytes;
        } else if (qstricmp(fmttype, kGzipType) == 0) {
            const std::optional<QByteArray> unpacked = gunzip(bytes, kMaxRtfBytes);
            if (!unpacked || !unpacked->startsWith("{\\rtf"))
                continue; // not the day's RTF: another program's attachment, or damaged
            rtf = *unpacked;
        } else {
            continue;
        }
        break;
    }
    if (!rtf && description.isEmpty()) {
        read.stored = QByteArray(); // an empty day box travels without its RTF
    } else if (rtf && comparableText(DayNote(*rtf).plainText()) == description) {
        read.stored = *rtf;
    } else {
        read.stored = description.isEmpty() ? QByteArray() : DayNote::fromPlainText(description).stored();
        read.editedElsewhere = true;
    }
    for (const icalproperty_kind kind : {ICAL_LASTMODIFIED_PROPERTY, ICAL_DTSTAMP_PROPERTY}) {
        if (icalproperty *when = icalcomponent_get_first_property(journal, kind)) {
            const icaltimetype time = icalproperty_get_value(when) ? icalvalue_get_datetime(icalproperty_get_value(when))
                                                                   : icaltime_null_time();
            if (!icaltime_is_null_time(time) && icaltime_is_valid_time(time)) {
                read.modified = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()),
                                                              Qt::UTC);
                break;
            }
        }
    }
    return read;
}

} // namespace tavi
