/*
 * Keeps one running program per program folder. claim takes the folder lock and, when it gets it,
 * listens on a local socket named for this user and folder. When another process holds the lock,
 * claim connects to that socket, writes a request line and returns false. On the listening side,
 * every incoming line becomes a showRequested signal.
 */
#include "desktop/SingleInstance.h"

#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavi {
namespace {

constexpr char kShowRequest[] = "show\n";
constexpr int kConnectTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent), folder_(programFolder)
{
    // Takes every pending connection at once, and each socket frees itself when its peer
    // disconnects. Any chunk that holds a line end counts as a request, whatever words come with
    // it.
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains('\n'))
                    emit showRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    server_.close();
}

QString SingleInstance::socketName(const QString &programFolder)
{
    const QString canonical = QDir(programFolder).canonicalPath();
    // canonicalPath is empty for a folder that does not exist, and the path as given is hashed
    // then. Example: uid 1000 gives "tavi-1000-" followed by the first 16 hex digits of the
    // SHA-256 of the UTF-8 path.
    const QByteArray key = (canonical.isEmpty() ? programFolder : canonical).toUtf8();
    return QStringLiteral("tavi-%1-%2")
        .arg(getuid())
        .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)));
}

bool SingleInstance::claim()
{
    try {
        // A throw means the lock file cannot be used at all, which counts as the only start. An
        // empty result means another process holds the lock.
        lock_ = FolderLock::tryTake(FolderLock::pathIn(folder_));
    } catch (const std::runtime_error &) {
        return true;
    }
    if (!lock_) {
        if (!askRunningToShow())
            qWarning("tavi: another start of this program folder is running but does not answer");
        return false;
    }
    // A socket left by a crashed start is ours to replace: we hold the lock.
    const QString name = socketName(folder_);
    QLocalServer::removeServer(name);
    // UserAccessOption limits connections to the same user. A failed listen only warns, and the
    // start still counts as the only one.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name))
        qWarning("tavi: cannot listen for later starts: %s", qPrintable(server_.errorString()));
    return true;
}

bool SingleInstance::askRunningToShow() const
{
    // The running program may have taken the lock an instant ago and not be
    // listening yet: try for a while.
    QElapsedTimer waited;
    waited.start();
    // Each attempt waits up to 200 ms to connect and then pauses 50 ms. Attempts go on until 2 s
    // have passed, and at least one is always made. Once connected, the result is whether the
    // request was written within 2 s.
    do {
        QLocalSocket socket;
        socket.connectToServer(socketName(folder_));
        if (socket.waitForConnected(200)) {
            socket.write(kShowRequest);
            const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    } while (waited.elapsed() < kConnectTimeoutMs);
    return false;
}

} // namespace tavi
