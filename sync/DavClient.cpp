/*
 * A blocking CalDAV client on Qt's network manager; each call runs a local event loop until its
 * replies are in. sendAll runs a batch of requests, kInFlight at a time, and sends Basic
 * credentials ahead of any challenge. It answers other challenges once and turns a 401, a
 * certificate error or a lost connection into a SyncFailure. send re-sends on redirects, and
 * readMultistatus and failOn turn replies into results or errors. findCollection uses send to find
 * the calendar home and then find or make the named journal calendar; listEtags, changesSince and
 * fetch then read its entries. A shared cancel flag, when set, is polled during every batch.
 */
#include "sync/DavClient.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>

#include <deque>

namespace tavi {
namespace {

const QByteArray kXmlType = "application/xml; charset=utf-8";

QByteArray propfindBody(const QByteArray &props)
{
    // The caldav namespace is declared so callers can ask for c: properties inside the same prop
    // element.
    return R"(<?xml version="1.0" encoding="utf-8"?><d:propfind xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop>)"
        + props + "</d:prop></d:propfind>";
}

QByteArray xmlEscaped(const QString &text)
{
    // Escapes <, >, & and double quotes, so a name, token or href cannot break the XML body.
    return text.toHtmlEscaped().toUtf8();
}

// An href from the server, resolved against the URL it answered.
QUrl resolved(const QUrl &base, const QString &href)
{
    // A relative href such as /cal/a.ics takes its scheme and host from base; an absolute one
    // stays as it is.
    return base.resolved(QUrl(href));
}

} // namespace

DavClient::DavClient(const QString &user, const QString &password)
    : user_(user), password_(password), network_(std::make_unique<QNetworkAccessManager>())
{
    // Manual redirects leave a 301 to 308 status and its Location in the reply, so send can follow
    // them itself with the same verb and body.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Digest and other schemes: the password is given once per request; asked again, it was refused.
    QObject::connect(network_.get(), &QNetworkAccessManager::authenticationRequired,
                     [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                         // The second challenge on the same reply is left unanswered, so the
                         // request finishes with the server's refusal instead of asking forever.
                         if (reply->property("tavi.asked").toBool())
                             return;
                         reply->setProperty("tavi.asked", true);
                         authenticator->setUser(user_);
                         authenticator->setPassword(password_);
                     });
}

DavClient::~DavClient() = default;

void DavClient::failOn(int status, const QString &what)
{
    if (status == 401)
        throw SyncFailure(SyncFailure::Kind::Refused, QCoreApplication::translate("tavi", "服务器拒绝了用户名或密码（401）"));
    if (status == 403)
        throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器不允许%1（403），请检查账户的权限").arg(what));
    if (status == 404)
        throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器上没有这个地址（404），请检查服务器地址"), 404);
    if (status >= 500)
        throw SyncFailure(SyncFailure::Kind::Server,
                          QCoreApplication::translate("tavi", "服务器出错（%1），请稍后再试或请服务器管理员查看").arg(status));
    // Every other status, such as 3xx or other 4xx codes, ends here with its raw number.
    throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器未能%1（HTTP %2）").arg(what).arg(status));
}

std::vector<DavClient::Reply> DavClient::sendAll(const std::vector<Request> &requests)
{
    // Replies are indexed like requests, so results keep request order however the answers arrive.
    std::vector<Reply> replies(requests.size());
    std::optional<SyncFailure> failure;
    QEventLoop loop;
    std::size_t next = 0, open = 0;
    // Credentials go with every request when a user name is set, without waiting for a challenge.
    const QByteArray basic = "Basic " + (user_ + u':' + password_).toUtf8().toBase64();
    // QPointer becomes null once a finished reply is deleted, so the abort loop skips it.
    std::vector<QPointer<QNetworkReply>> inFlight;
    QTimer watch;
    // Every 50 ms the flag is checked; on cancel the failure is recorded first and each live reply
    // is aborted, and their finished handlers then end the loop.
    if (cancel_) {
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!cancel_->load() || failure)
                return;
            failure = SyncFailure(SyncFailure::Kind::Unreachable, QCoreApplication::translate("tavi", "同步已中止"));
            for (const QPointer<QNetworkReply> &reply : inFlight) {
                if (reply)
                    reply->abort();
            }
        });
        watch.start(50);
        // Checked once before sending, so a cancel already raised sends nothing.
        if (cancel_->load())
            throw SyncFailure(SyncFailure::Kind::Unreachable, QCoreApplication::translate("tavi", "同步已中止"));
    }

    // Fills free slots up to kInFlight. Each finished reply calls it again, so the queue drains as
    // answers come, and no new request starts after the first failure.
    std::function<void()> startNext = [&] {
        while (!failure && open < std::size_t(kInFlight) && next < requests.size()) {
            const std::size_t index = next++;
            const Request &request = requests[index];
            QNetworkRequest http(request.url);
            // A transfer that stays idle for kTimeoutMs is aborted, carries no status, and is
            // reported as unreachable below.
            http.setTransferTimeout(kTimeoutMs);
            http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            if (!user_.isEmpty())
                http.setRawHeader("Authorization", basic);
            for (const auto &[name, value] : request.headers)
                http.setRawHeader(name, value);
            QNetworkReply *reply = network_->sendCustomRequest(http, request.verb, request.body);
            inFlight.emplace_back(reply);
            ++open;
            // SSL errors arrive before finished; their texts are kept on the reply so the failure
            // can name them.
            QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
                QStringList texts;
                for (const QSslError &error : errors)
                    texts.append(error.errorString());
                reply->setProperty("tavi.ssl", texts.join(QStringLiteral("；")));
            });
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, index] {
                // deleteLater, because the reply is still emitting finished.
                reply->deleteLater();
                --open;
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                // A status means the server answered: every code is stored for the caller to
                // judge, except 401, which fails the whole batch. No status means the connection
                // itself failed.
                if (status.isValid()) {
                    Reply &out = replies[index];
                    out.status = status.toInt();
                    out.body = reply->readAll();
                    out.etag = QString::fromUtf8(reply->rawHeader("ETag"));
                    out.location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
                    if (out.status == 401 && !failure)
                        failure = SyncFailure(SyncFailure::Kind::Refused, QCoreApplication::translate("tavi", "服务器拒绝了用户名或密码（401）"));
                } else if (!failure) {
                    const QString ssl = reply->property("tavi.ssl").toString();
                    if (!ssl.isEmpty() || reply->error() == QNetworkReply::SslHandshakeFailedError)
                        failure = SyncFailure(SyncFailure::Kind::Certificate,
                                              QCoreApplication::translate("tavi", "服务器的证书未通过系统的检查：%1").arg(ssl.isEmpty() ? reply->errorString() : ssl));
                    else
                        failure = SyncFailure(SyncFailure::Kind::Unreachable,
                                              QCoreApplication::translate("tavi", "无法连接服务器 %1：%2").arg(reply->url().host(), reply->errorString()));
                }
                startNext();
                // The loop quits only when nothing is open, so no reply outlives the loop or the
                // locals its handlers capture; after a failure the open replies still finish
                // first.
                if (open == 0 && (failure || next == requests.size()))
                    loop.quit();
            });
        }
    };
    startNext();
    // With no requests nothing was started, and no finished signal would ever quit the loop.
    if (open > 0)
        loop.exec();
    // Only the first failure is thrown, and replies already read are dropped.
    if (failure)
        throw *failure;
    return replies;
}

DavClient::Reply DavClient::send(const Request &request)
{
    Request current = request;
    for (int redirects = 0;; ++redirects) {
        Reply reply = sendAll({current}).front();
        const bool moved = reply.status == 301 || reply.status == 302 || reply.status == 307 || reply.status == 308;
        // The loop follows five redirects; the sixth answer is returned as it is, moved or not.
        if (!moved || redirects == 5)
            return reply;
        if (reply.location.isEmpty())
            return reply;
        // Location may be relative, so it is resolved against the URL just asked.
        current.url = current.url.resolved(reply.location);
    }
}

Multistatus DavClient::readMultistatus(const Reply &reply, const QString &what)
{
    // Only 207 Multi-Status counts as success; any other status becomes a SyncFailure through
    // failOn.
    if (reply.status != 207)
        failOn(reply.status, what);
    auto read = DavXml::readMultistatus(reply.body);
    if (auto *problem = std::get_if<QString>(&read))
        throw SyncFailure(SyncFailure::Kind::Server, *problem);
    return std::get<Multistatus>(std::move(read));
}

std::optional<DavResource> DavClient::propfindOne(const QUrl &url, const QByteArray &body, int depth)
{
    // A non-207 status or an unreadable body gives nothing instead of throwing, so the caller can
    // try another address; a 401 or a lost connection still throws from sendAll.
    const Reply reply = send({"PROPFIND", url, body,
                              {{"Depth", QByteArray::number(depth)}, {"Content-Type", kXmlType}}});
    if (reply.status != 207)
        return std::nullopt;
    auto read = DavXml::readMultistatus(reply.body);
    auto *status = std::get_if<Multistatus>(&read);
    if (!status || status->resources.empty())
        return std::nullopt;
    return status->resources.front();
}

QUrl DavClient::findCollection(const QUrl &account, const QString &name)
{
    const QByteArray askAll = propfindBody("<d:resourcetype/><d:displayname/><d:current-user-principal/>"
                                           "<c:calendar-home-set/><c:supported-calendar-component-set/>");
    std::optional<DavResource> here = propfindOne(account, askAll);
    if (here && here->isCalendar)
        return account; // a collection given directly is used as it is
    QUrl base = account;
    if (!here || (here->principal.isEmpty() && here->calendarHome.isEmpty())) {
        base = account.resolved(QUrl(QStringLiteral("/.well-known/caldav")));
        here = propfindOne(base, askAll);
        if (!here) {
            // The account URL is asked once more so that a 403 or 404 there is reported as such,
            // instead of the general failure below.
            const Reply plain = send({"PROPFIND", account, askAll, {{"Depth", "0"}, {"Content-Type", kXmlType}}});
            if (plain.status != 207)
                failOn(plain.status, QCoreApplication::translate("tavi", "找到日历"));
            throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器地址下找不到 CalDAV 日历服务"));
        }
    }
    QUrl home;
    // A home named directly is used first; otherwise the principal is asked for it, which costs
    // one more request.
    if (!here->calendarHome.isEmpty()) {
        home = resolved(base, here->calendarHome);
    } else if (!here->principal.isEmpty()) {
        const QUrl principal = resolved(base, here->principal);
        const std::optional<DavResource> person = propfindOne(principal, propfindBody("<c:calendar-home-set/>"));
        if (!person || person->calendarHome.isEmpty())
            throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器没有说明这个账户的日历在哪里"));
        // Resolved against the principal's URL, which is the one that answered.
        home = resolved(principal, person->calendarHome);
    } else {
        throw SyncFailure(SyncFailure::Kind::Server, QCoreApplication::translate("tavi", "服务器地址下找不到 CalDAV 日历服务"));
    }

    const Reply listing = send({"PROPFIND", home,
                                propfindBody("<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>"),
                                {{"Depth", "1"}, {"Content-Type", kXmlType}}});
    for (const DavResource &calendar : readMultistatus(listing, QCoreApplication::translate("tavi", "列出日历")).resources) {
        // An empty component set is taken to allow every component, VJOURNAL included.
        if (calendar.isCalendar && calendar.displayName == name
            && (calendar.components.isEmpty() || calendar.components.contains(QLatin1String("VJOURNAL"))))
            return resolved(home, calendar.href);
    }
    // When no calendar matches, one is made at tavi-weekly/ below the home, whatever name was
    // asked. For example, /calendars/u/ gives /calendars/u/tavi-weekly/.
    QUrl made = home;
    made.setPath(home.path().endsWith(u'/') ? home.path() + QStringLiteral("tavi-weekly/")
                                            : home.path() + QStringLiteral("/tavi-weekly/"));
    const QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?><c:mkcalendar xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:set><d:prop><d:displayname>)"
        + xmlEscaped(name)
        + R"(</d:displayname><c:supported-calendar-component-set><c:comp name="VJOURNAL"/></c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>)";
    const Reply created = send({"MKCALENDAR", made, body, {{"Content-Type", kXmlType}}});
    if (created.status != 201 && created.status != 405) // 405: it is there already
        failOn(created.status, QCoreApplication::translate("tavi", "新建日历“%1”").arg(name));
    // The URL built here is returned as it is; nothing is read back from the server.
    return made;
}

Multistatus DavClient::listEtags(const QUrl &collection)
{
    const Reply reply = send({"PROPFIND", collection, propfindBody("<d:getetag/><d:resourcetype/>"),
                              {{"Depth", "1"}, {"Content-Type", kXmlType}}});
    Multistatus listing = readMultistatus(reply, QCoreApplication::translate("tavi", "列出日历条目"));
    // The collection answers for itself too.
    std::erase_if(listing.resources, [&](const DavResource &resource) {
        // Drops the collection itself, whether it shows as a calendar or its href resolves back to
        // collection, and any calendar below it.
        return resource.isCalendar || resolved(collection, resource.href) == collection;
    });
    return listing;
}

std::optional<Multistatus> DavClient::changesSince(const QUrl &collection, const QString &token)
{
    // A sync-collection REPORT asks only for what changed since token, with each entry's etag.
    const QByteArray body =
        R"(<?xml version="1.0" encoding="utf-8"?><d:sync-collection xmlns:d="DAV:"><d:sync-token>)" + xmlEscaped(token)
        + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
    const Reply reply = send({"REPORT", collection, body, {{"Content-Type", kXmlType}}});
    // 403/409 with valid-sync-token, 400/501 without the report: the listing will do.
    if (reply.status == 403 || reply.status == 409 || reply.status == 400 || reply.status == 501 || reply.status == 405)
        return std::nullopt;
    Multistatus changes = readMultistatus(reply, QCoreApplication::translate("tavi", "报告变化"));
    // A reply without a new token cannot be followed next time, so it is handled like the refusals
    // above.
    if (changes.syncToken.isEmpty())
        return std::nullopt;
    return changes;
}

std::vector<DavResource> DavClient::fetch(const QUrl &collection, const QStringList &hrefs)
{
    std::vector<Request> batches;
    // hrefs are split into batches of kMultigetBatch: with batches of 100, 250 hrefs make three
    // REPORTs of 100, 100 and 50, which sendAll sends in parallel.
    for (qsizetype start = 0; start < hrefs.size(); start += kMultigetBatch) {
        QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?><c:calendar-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><d:getetag/><c:calendar-data/></d:prop>)";
        for (const QString &href : hrefs.mid(start, kMultigetBatch))
            body += "<d:href>" + xmlEscaped(href) + "</d:href>";
        body += "</c:calendar-multiget>";
        batches.push_back({"REPORT", collection, body, {{"Depth", "1"}, {"Content-Type", kXmlType}}});
    }
    std::vector<DavResource> entries;
    // Replies come back in batch order, and any batch that is not 207 fails the whole fetch.
    for (const Reply &reply : sendAll(batches)) {
        for (DavResource &resource : readMultistatus(reply, QCoreApplication::translate("tavi", "读取日历条目")).resources)
            entries.push_back(std::move(resource));
    }
    return entries;
}

} // namespace tavi
