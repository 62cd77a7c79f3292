#pragma once

#include "sync/DavXml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QNetworkAccessManager;

namespace tavi {

// Why a round could not talk to the server, in words a user can act on.
class SyncFailure : public std::runtime_error {
public:
    enum class Kind {
        Unreachable,   // no network, no server, timeout
        Refused,       // 401: the user name or password
        Certificate,   // the server's certificate failed the system's check
        Server,        // 4xx/5xx or an answer that cannot be read
    };
    SyncFailure(Kind kind, const QString &reason, int status = 0)
        : std::runtime_error(reason.toStdString()), kind_(kind), reason_(reason), status_(status)
    {
    }
    Kind kind() const { return kind_; }
    int status() const { return status_; } // the HTTP status, 0 for none
    const QString &reason() const { return reason_; }

private:
    Kind kind_;
    QString reason_;
    int status_;
};

// A CalDAV client (RFC 4791, 6578, 6764) over QNetworkAccessManager, used
// from one thread, each call waiting in a local event loop. Connections are
// kept alive; uploads keep several requests in flight. TLS is checked against
// the system's certificates and never ignored.
class DavClient {
public:
    struct Reply {
        int status = 0;
        QByteArray body;
        QString etag;
        QUrl location; // of a redirect
    };
    struct Request {
        QByteArray verb;
        QUrl url;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    DavClient(const QString &user, const QString &password);
    // Set from another thread, it ends the requests in flight with a failure (the program closes).
    void setCancel(const std::atomic<bool> *cancel) { cancel_ = cancel; }
    ~DavClient();

    // Sends requests, up to kInFlight at once; replies in the same order.
    // Throws SyncFailure when the server cannot be reached, refuses the
    // password or its certificate fails. HTTP statuses come back as they are.
    std::vector<Reply> sendAll(const std::vector<Request> &requests);
    Reply send(const Request &request);

    // The calendar collection the account names: the URL itself when it is a
    // calendar, else found from it (/.well-known/caldav, the principal, its
    // calendar home), where the calendar named name is taken, or made with
    // MKCALENDAR for VJOURNAL entries. Throws SyncFailure.
    QUrl findCollection(const QUrl &account, const QString &name);

    // The entries of a collection and their ETags (PROPFIND, Depth 1).
    Multistatus listEtags(const QUrl &collection);
    // The changes since token (RFC 6578); nothing when the server cannot
    // answer from that token (or at all): list the collection instead.
    std::optional<Multistatus> changesSince(const QUrl &collection, const QString &token);
    // The entries at hrefs with their data (calendar-multiget), in batches.
    std::vector<DavResource> fetch(const QUrl &collection, const QStringList &hrefs);

    static constexpr int kInFlight = 6;
    static constexpr int kTimeoutMs = 30000;
    static constexpr int kMultigetBatch = 200;

    // Turns an HTTP status other than 2xx into the failure a user is told.
    [[noreturn]] static void failOn(int status, const QString &what);

private:
    Multistatus readMultistatus(const Reply &reply, const QString &what);
    std::optional<DavResource> propfindOne(const QUrl &url, const QByteArray &body, int depth = 0);

    QString user_, password_;
    const std::atomic<bool> *cancel_ = nullptr;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace tavi
