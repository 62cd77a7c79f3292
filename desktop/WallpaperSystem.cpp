/*
 * Real implementations of the wallpaper setter's environment, command and D-Bus interfaces.
 * SystemEnvironment reads variables, files and screen names straight from the running process.
 * ProcessRunner looks programs up on its own PATH, runs them synchronously and kills them after
 * its timeout. SessionDBus makes blocking method calls, and for portal requests it listens for the
 * Request's Response signal, then spins a local event loop until the answer arrives or its
 * response timeout passes. The runner and both D-Bus methods block the caller until they have a
 * result.
 */
#include "desktop/WallpaperSystem.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace tavi {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Receives org.freedesktop.portal.Request.Response; QtDBus delivers signals
// only to slots of QObjects.
class ResponseCatcher : public QObject {
    Q_OBJECT
public:
    // Set by the first Response only and later deliveries are ignored, because the same catcher
    // may be connected on two request paths.
    bool received = false;
    // Stays 2 until a Response arrives, so it only means something once received is true.
    uint response = 2;
    QVariantMap results;

signals:
    void answered();

public slots:
    void onResponse(uint code, const QVariantMap &values)
    {
        if (received)
            return;
        received = true;
        response = code;
        results = values;
        // Lets the waiting event loop in SessionDBus::request quit at once.
        emit answered();
    }
};

// Error replies become "<error name>: <message>" for the callers' error strings.
QString errorText(const QDBusMessage &reply)
{
    return reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace

QString SystemEnvironment::value(const char *name) const
{
    return qEnvironmentVariable(name);
}

bool SystemEnvironment::fileExists(const QString &path) const
{
    return QFileInfo::exists(path);
}

QStringList SystemEnvironment::screenNames() const
{
    // tavi-cli runs without a GUI, and then there are no screens to ask.
    QStringList names;
    // qobject_cast gives null under a plain QCoreApplication, and then the list stays empty.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (const QScreen *screen : QGuiApplication::screens())
            names << screen->name();
    }
    return names;
}

ProcessRunner::ProcessRunner(QProcessEnvironment environment, std::chrono::milliseconds timeout)
    : m_environment(std::move(environment)), m_timeout(timeout)
{
}

QString ProcessRunner::find(const QString &program) const
{
    // Only the PATH handed to the runner counts, not the running program's own, and empty parts
    // such as the one between "::" are dropped.
    const QStringList path = m_environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return QStandardPaths::findExecutable(program, path);
}

bool ProcessRunner::isInstalled(const QString &program) const
{
    return !find(program).isEmpty();
}

CommandResult ProcessRunner::run(const QString &program, const QStringList &arguments)
{
    CommandResult result;
    const QString executable = find(program);
    if (executable.isEmpty()) {
        result.err = "not found on PATH";
        return result;
    }
    QProcess process;
    process.setProcessEnvironment(m_environment);
    // Stdin is the null device, so a child that reads input sees end of file instead of waiting
    // forever.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForStarted()) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    // A missing program or a failed start returns before this line with the reason in err, so
    // started marks only a process that really ran.
    result.started = true;
    // On timeout the child is killed and reaped before returning. The message rounds down to whole
    // seconds, so 15000 ms gives "did not finish within 15 s".
    if (!process.waitForFinished(int(m_timeout.count()))) {
        process.kill();
        process.waitForFinished();
        result.err = QByteArray("did not finish within ") + QByteArray::number(m_timeout.count() / 1000) + " s";
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // exitCode is taken only from a normal exit. After a crash, the standard error text is kept
    // with "crashed. " in front.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    else
        result.err.prepend("crashed. ");
    return result;
}

SessionDBus::SessionDBus(QDBusConnection bus, std::chrono::milliseconds responseTimeout)
    : m_bus(std::move(bus)), m_responseTimeout(responseTimeout)
{
}

DBusCallResult SessionDBus::call(const QString &service, const QString &path, const QString &interface,
                                 const QString &method, const QVariantList &arguments)
{
    if (!m_bus.isConnected())
        return {false, QStringLiteral("no D-Bus session bus (%1)").arg(m_bus.lastError().message()), {}};
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Blocks for up to 25000 ms. Any reply that is not a method return, such as an error or a
    // timeout, is reported with its error text.
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, 25000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {false, errorText(reply), {}};
    return {true, {}, reply.arguments()};
}

PortalResponse SessionDBus::request(const QString &service, const QString &path, const QString &interface,
                                    const QString &method, const QVariantList &arguments)
{
    PortalResponse answer;
    if (!m_bus.isConnected()) {
        answer.error = QStringLiteral("no D-Bus session bus (%1)").arg(m_bus.lastError().message());
        return answer;
    }

    // The request object's path follows from our bus name and a token we
    // choose, so the Response can be listened for before the call is made
    // and cannot slip past.
    const QString token = QStringLiteral("tavi%1").arg(QRandomGenerator::global()->generate());
    QVariantList withToken = arguments;
    // The portal's options map is the last argument, and handle_token is added to it. When there
    // are no arguments, a map holding only the token is appended instead.
    QVariantMap options = withToken.isEmpty() ? QVariantMap() : withToken.takeLast().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    withToken << options;
    // A unique name such as ":1.42" loses its colon and has its dots turned to underscores, giving
    // "1_42" and a path like /org/freedesktop/portal/desktop/request/1_42/tavi123.
    const QString sender = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString expected = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);

    ResponseCatcher catcher;
    const char *slot = SLOT(onResponse(uint, QVariantMap));
    const QString response = QStringLiteral("Response");
    // The empty service matches the signal from any sender on that path.
    m_bus.connect(QString(), expected, kRequestInterface, response, &catcher, slot);

    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(withToken);
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, 25000);
    // If the call fails, handle stays expected, so only that one connection is undone below.
    QString handle = expected;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        answer.error = errorText(reply);
    } else {
        // Portals older than the handle_token convention choose their own path.
        handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
        if (handle != expected && !handle.isEmpty())
            m_bus.connect(QString(), handle, kRequestInterface, response, &catcher, slot);
        // The wait is skipped when the Response has been delivered already.
        if (!catcher.received) {
            QEventLoop loop;
            QObject::connect(&catcher, &ResponseCatcher::answered, &loop, &QEventLoop::quit);
            // The loop ends on the answer or after m_responseTimeout, whichever comes first.
            QTimer::singleShot(m_responseTimeout, &loop, &QEventLoop::quit);
            // The user's clicks and keys wait until the answer is in: a second
            // apply started now would move the background index twice and
            // rewrite the pictures the portal is reading.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (catcher.received) {
            answer.answered = true;
            answer.response = catcher.response;
            answer.results = catcher.results;
        } else {
            // The timeout is shown in seconds as a number, so 30000 ms gives "no answer within 30
            // s".
            answer.error = QStringLiteral("no answer within %1 s").arg(m_responseTimeout.count() / 1000.0);
            // Closes a dialog the portal may still be showing.
            m_bus.send(QDBusMessage::createMethodCall(service, handle, kRequestInterface, QStringLiteral("Close")));
        }
    }
    // Both connections are undone before the catcher on the stack goes away, so no later Response
    // reaches a destroyed object.
    m_bus.disconnect(QString(), expected, kRequestInterface, response, &catcher, slot);
    if (handle != expected)
        m_bus.disconnect(QString(), handle, kRequestInterface, response, &catcher, slot);
    return answer;
}

} // namespace tavi

#include "WallpaperSystem.moc"
