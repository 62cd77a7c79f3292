#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace tavi {

// One <response> of a WebDAV multistatus (RFC 4918, 4791, 6578): the
// properties found (status 200), or the status of the whole response (a
// sync-collection report's 404 for a removed entry).
struct DavResource {
    QString href;
    int status = 200;
    QString etag;
    QByteArray calendarData;
    bool isCalendar = false;
    QString displayName;
    QString principal;    // current-user-principal
    QString calendarHome; // calendar-home-set
    QStringList components; // supported-calendar-component-set
};

struct Multistatus {
    std::vector<DavResource> resources;
    QString syncToken;
};

// Reads a multistatus body from the server, every byte treated as hostile:
// bounded sizes and depth, the result or why it cannot be read.
class DavXml {
public:
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;
    static constexpr int kMaxResponses = 200000;
    static constexpr int kMaxDepth = 32;
    static constexpr qsizetype kMaxValueBytes = 8 * 1024 * 1024;

    static std::variant<Multistatus, QString> readMultistatus(const QByteArray &body);
    // The number in "HTTP/1.1 404 Not Found"; 0 when there is none.
    static int statusCode(const QString &statusLine);
};

} // namespace tavi
