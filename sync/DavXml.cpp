/*
 * Parses a WebDAV multistatus body into a Multistatus, or returns a translated message saying why
 * the body was refused. It streams the tokens once. A depth counter enforces kMaxDepth, and a path
 * of local names below the current response decides which properties count. Each propstat's
 * properties collect in props and are kept in found only when that propstat's status is 200 or
 * absent. Leaf values are read whole by readValue, which consumes their end tag, so each such read
 * undoes its own depth increment. statusCode turns status lines into numbers for both the response
 * and its propstats.
 */
#include "sync/DavXml.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <optional>

namespace tavi {
namespace {

const QString kDav = QStringLiteral("DAV:");
const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// One response's properties while its propstats are read.
struct Props {
    // These mirror DavResource's property fields; one Props holds the propstat being read, another
    // the last accepted one.
    QString etag, displayName, principal, calendarHome;
    QByteArray calendarData;
    bool isCalendar = false;
    QStringList components;
};

} // namespace

int DavXml::statusCode(const QString &statusLine)
{
    // Splits on collapsed white space and takes the second word: "HTTP/1.1 404 Not Found" gives
    // 404, while "HTTP/1.1" alone, "HTTP/1.1 abc" or a code of 1000 gives 0.
    const QStringList parts = statusLine.simplified().split(u' ');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok && code >= 100 && code <= 999 ? code : 0;
}

std::variant<Multistatus, QString> DavXml::readMultistatus(const QByteArray &body)
{
    // Checked before any parsing, so an oversized body costs no XML work.
    if (body.size() > kMaxBodyBytes)
        return QCoreApplication::translate("tavi", "服务器的回答过大（%1 字节）").arg(body.size());
    QXmlStreamReader xml(body);
    // Entity expansion would let a small body grow without bound.
    xml.setEntityExpansionLimit(0);
    Multistatus result;
    bool inMultistatus = false;
    // Counts open elements from the root; after a readValue the caller lowers it by hand, since
    // that element's EndElement never arrives as a token.
    int depth = 0;
    // The element path below the current response.
    QStringList path;
    // response and found are reset at each response, props and propstatStatus at each propstat.
    DavResource response;
    Props props, found;
    int propstatStatus = 0;
    bool inResponse = false;

    // Reads the element's text, skipping nested elements, and leaves the reader past its end tag;
    // a value over kMaxValueBytes becomes nullopt, which each caller turns into its own message.
    const auto readValue = [&xml]() -> std::optional<QString> {
        const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (value.size() > kMaxValueBytes)
            return std::nullopt;
        return value;
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDepth)
                return QCoreApplication::translate("tavi", "服务器的回答嵌套过深");
            const QString ns = xml.namespaceUri().toString();
            const QString name = xml.name().toString();
            // The first element must be DAV:multistatus; any other root ends reading with an
            // error.
            if (!inMultistatus) {
                if (ns != kDav || name != QLatin1String("multistatus"))
                    return QCoreApplication::translate("tavi", "服务器的回答不是 WebDAV multistatus");
                inMultistatus = true;
                continue;
            }
            // Between responses only response and sync-token matter; other elements are stepped
            // over without entering path, and their end tags only lower depth.
            if (!inResponse) {
                if (ns == kDav && name == QLatin1String("response")) {
                    // Checked before a new response starts, so at most kMaxResponses are kept.
                    if (int(result.resources.size()) >= kMaxResponses)
                        return QCoreApplication::translate("tavi", "服务器的回答条目过多");
                    inResponse = true;
                    response = {};
                    found = {};
                    path.clear();
                    continue;
                }
                if (ns == kDav && name == QLatin1String("sync-token")) {
                    const auto value = readValue();
                    if (!value)
                        return QCoreApplication::translate("tavi", "服务器的同步标记过长");
                    result.syncToken = value->trimmed();
                    --depth;
                }
                continue;
            }
            // path holds local names only, so parent tests match by name whatever the namespace.
            const QString parent = path.isEmpty() ? QString() : path.last();
            // An href with an empty path is a direct child of response: the entry's own address,
            // not one nested in a property.
            if (ns == kDav && name == QLatin1String("href") && path.isEmpty()) {
                const auto value = readValue();
                if (!value)
                    return QCoreApplication::translate("tavi", "服务器的回答中地址过长");
                response.href = value->trimmed();
                --depth;
                continue;
            }
            // A status directly in response sets the whole response's status (a sync report's 404
            // for a removed entry); one inside propstat decides whether that propstat's properties
            // are kept.
            if (ns == kDav && name == QLatin1String("status") && (path.isEmpty() || parent == QLatin1String("propstat"))) {
                const auto value = readValue();
                if (!value)
                    return QCoreApplication::translate("tavi", "服务器的回答中状态过长");
                if (path.isEmpty())
                    response.status = statusCode(*value);
                else
                    propstatStatus = statusCode(*value);
                --depth;
                continue;
            }
            if (ns == kDav && name == QLatin1String("propstat")) {
                // Properties restart per propstat so a rejected propstat's values never mix into
                // an accepted one.
                props = {};
                propstatStatus = 0;
            } else if (parent == QLatin1String("prop")) {
                if (ns == kDav && name == QLatin1String("getetag")) {
                    const auto value = readValue();
                    if (!value)
                        return QCoreApplication::translate("tavi", "服务器的回答中 ETag 过长");
                    props.etag = value->trimmed();
                    --depth;
                    continue;
                }
                if (ns == kDav && name == QLatin1String("displayname")) {
                    const auto value = readValue();
                    if (!value)
                        return QCoreApplication::translate("tavi", "服务器的回答中名称过长");
                    props.displayName = *value;
                    --depth;
                    continue;
                }
                if (ns == kCalDav && name == QLatin1String("calendar-data")) {
                    const auto value = readValue();
                    if (!value)
                        return QCoreApplication::translate("tavi", "服务器的回答中条目过大");
                    props.calendarData = value->toUtf8();
                    --depth;
                    continue;
                }
            } else if (ns == kDav && name == QLatin1String("href")) {
                if (parent == QLatin1String("current-user-principal") || parent == QLatin1String("calendar-home-set")) {
                    const auto value = readValue();
                    if (!value)
                        return QCoreApplication::translate("tavi", "服务器的回答中地址过长");
                    (parent == QLatin1String("current-user-principal") ? props.principal : props.calendarHome) =
                        value->trimmed();
                    --depth;
                    continue;
                }
            } else if (ns == kCalDav && name == QLatin1String("calendar") && parent == QLatin1String("resourcetype")) {
                props.isCalendar = true;
            } else if (ns == kCalDav && name == QLatin1String("comp")
                       && parent == QLatin1String("supported-calendar-component-set")) {
                // Capped at 64 names so a hostile list cannot grow without bound; names are
                // uppercased, so "vjournal" becomes "VJOURNAL".
                if (props.components.size() < 64)
                    props.components.append(xml.attributes().value(QLatin1String("name")).toString().toUpper());
            }
            // Only elements not consumed by readValue enter path; their end tags pop it again.
            path.append(name);
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (!inResponse)
                continue;
            // An empty path at an end tag inside a response means the response itself closed,
            // since every nested element pushed a name.
            if (path.isEmpty()) { // </response>
                // Only the accepted propstat's values are copied; response.status stays 200 unless
                // a response-level status set it.
                response.etag = found.etag;
                response.calendarData = found.calendarData;
                response.isCalendar = found.isCalendar;
                response.displayName = found.displayName;
                response.principal = found.principal;
                response.calendarHome = found.calendarHome;
                response.components = found.components;
                result.resources.push_back(std::move(response));
                inResponse = false;
                continue;
            }
            // A propstat with status 200 or none replaces found wholesale, so when several qualify
            // the last one wins; any other status, such as 404, is dropped.
            if (path.last() == QLatin1String("propstat") && (propstatStatus == 200 || propstatStatus == 0))
                found = props;
            path.removeLast();
        }
    }
    // Truncated or malformed XML ends the loop with an error, and anything read so far is
    // discarded.
    if (xml.hasError())
        return QCoreApplication::translate("tavi", "服务器的回答不是完好的 XML（%1）").arg(xml.errorString());
    // A body that ended without error but never opened a root element is refused like a wrong
    // root.
    if (!inMultistatus)
        return QCoreApplication::translate("tavi", "服务器的回答不是 WebDAV multistatus");
    return result;
}

} // namespace tavi
