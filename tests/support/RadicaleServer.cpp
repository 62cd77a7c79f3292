/*
 * Starts Radicale as a child process on a configuration written into its own temporary folder, and
 * waits until it accepts connections. The constructor picks the port, makes a self-signed key and
 * certificate with openssl when TLS is asked for, and writes the users and config files. start()
 * then launches python3 on that config and polls the port, stop() ends the process, and the
 * destructor calls stop(). The config is written only once, so a start() after stop() serves the
 * same port and storage folder again.
 */
#include "tests/support/RadicaleServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>

namespace tavi::test {
namespace {

// Listening on port 0 lets the system pick a free port. The probe closes when it leaves scope,
// which leaves that port for Radicale to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True only when the file opened and every byte went in; QFile closes it when it leaves scope.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

RadicaleServer::RadicaleServer(Transport transport) : port_(freePort()), transport_(transport)
{
    const QString folder = dir_.path();
    QString tls;
    // The key and certificate go into the same temporary folder, and the ssl lines name them by
    // path. The tls text is filled here, so the later arg calls see only the config's own
    // placeholders.
    if (transport == Transport::TlsSelfSigned) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-keyout"), folder + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                       folder + QStringLiteral("/cert.pem")});
        openssl.waitForFinished(30000);
        tls = QStringLiteral("ssl = True\ncertificate = %1/cert.pem\nkey = %1/key.pem\n").arg(folder);
    }
    // With htpasswd_encryption = plain the password stands in the file just as written, one
    // "user:password" line.
    writeFile(folder + QStringLiteral("/users"), QByteArray(kUser) + ':' + QByteArray(kPassword) + '\n');
    // %1 becomes the port and %2 the folder. Storage sits beside config and users in that folder,
    // which is the path storage() returns.
    writeFile(folder + QStringLiteral("/config"),
              (QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n") + tls + QStringLiteral(
                             "[auth]\ntype = htpasswd\nhtpasswd_filename = %2/users\nhtpasswd_encryption = plain\ndelay = 0\n"
                             "[storage]\nfilesystem_folder = %2/storage\n"
                             "[logging]\nlevel = warning\nmask_passwords = True\n"
                             "[rights]\ntype = owner_only\n"))
                  .arg(port_)
                  .arg(folder)
                  .toUtf8());
    // Radicale's stderr goes straight to the test's own stderr, so its warnings show up in the
    // test output.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies must not leave its server holding the port and the test's output open.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

RadicaleServer::~RadicaleServer()
{
    stop();
}

bool RadicaleServer::start()
{
    // Debian's python3 holds Debian's modules; another python3 first on PATH may not.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"),
                    dir_.path() + QStringLiteral("/config")});
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("radicale did not start: ") + process_.errorString();
        return false;
    }
    // Polls for up to 15 s, each try connecting for at most 200 ms and then pausing 50 ms. A
    // process that ended meanwhile stops the wait at once with its own message instead of running
    // out the deadline.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running) {
            error_ = QStringLiteral("radicale ended at its start");
            return false;
        }
        // A fresh socket on each try; leaving scope closes a connection that succeeded.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    error_ = QStringLiteral("radicale did not listen on port %1").arg(port_);
    return false;
}

void RadicaleServer::stop()
{
    // Returns at once when the process never started or already ended, so the destructor may
    // follow stop().
    if (process_.state() == QProcess::NotRunning)
        return;
    // SIGTERM first; if the process is still up after 5 s, kill() sends SIGKILL.
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QUrl RadicaleServer::url() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(transport_ == Transport::TlsSelfSigned ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port_));
}

} // namespace tavi::test
