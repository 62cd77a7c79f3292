#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace tavi::test {

// A real CalDAV server for the sync tests: Debian's Radicale started on
// 127.0.0.1 on a free port, its configuration and storage in a temporary
// folder, one user with a plain htpasswd password. Stopped by its destructor.
class RadicaleServer {
public:
    static constexpr const char *kUser = "anna";
    static constexpr const char *kPassword = "geheim-周";

    enum class Transport { Plain, TlsSelfSigned };
    // TlsSelfSigned: HTTPS with a certificate of its own that no system trusts.
    explicit RadicaleServer(Transport transport = Transport::Plain);
    ~RadicaleServer();
    // Starts it (again, on the same port and storage); false with the reason in error().
    bool start();
    void stop();
    bool running() const { return process_.state() == QProcess::Running; }
    quint16 port() const { return port_; }
    QUrl url() const;
    QString error() const { return error_; }
    QString storage() const { return dir_.path() + QStringLiteral("/storage"); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    Transport transport_;
    QString error_;
};

} // namespace tavi::test
