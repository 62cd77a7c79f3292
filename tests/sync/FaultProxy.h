#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace tavi::test {

// An HTTP relay on 127.0.0.1 in front of the test's server that answers
// chosen requests itself with an error status, to see what a round makes of it.
class FaultProxy : public QObject {
public:
    struct Fault {
        QByteArray verb; // "PUT", "PROPFIND" ...
        int status;
        int times; // how many such requests get it
    };
    explicit FaultProxy(quint16 upstream);
    quint16 port() const { return server_.serverPort(); }
    std::vector<Fault> faults;
    int injected = 0;

private:
    void serve(QTcpSocket *client);
    QTcpServer server_;
    quint16 upstream_;
};

} // namespace tavi::test
