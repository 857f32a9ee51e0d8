#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A one-page HTTP server on the loopback interface, on a free port, that
// answers each request the way the test asks: a scripted response, no answer
// at all, or a dropped connection.
class FeedServer : public QObject {
public:
    enum class Mode { Respond, Silent, Drop };

    Mode mode = Mode::Respond;
    QByteArray response;
    QList<QByteArray> requests;          // the request heads, in order
    QList<QPointer<QTcpSocket>> held;    // connections left unanswered

    FeedServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString errorString() const { return m_server.errorString(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QUrl feedUrl() const { return QUrl(QStringLiteral("http://%1/Updates/tetrahand.xml").arg(host())); }

    void reset()
    {
        mode = Mode::Respond;
        response.clear();
        requests.clear();
        for (QTcpSocket *socket : std::as_const(held)) {
            if (socket)
                socket->abort();
        }
        held.clear();
    }

    static QByteArray page(int status, const QByteArray &reason, const QByteArray &body, bool withLength = true)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        head += "Content-Type: text/xml\r\nConnection: close\r\n";
        if (withLength)
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return head + "\r\n" + body;
    }

    // Writes the response on every connection still held, at once.
    void answerHeld()
    {
        for (QTcpSocket *socket : std::as_const(held)) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(response);
                socket->flush();
                socket->waitForBytesWritten(1000);
            }
        }
    }

    int openHeld() const
    {
        int n = 0;
        for (const QTcpSocket *socket : held)
            n += socket && socket->state() == QAbstractSocket::ConnectedState;
        return n;
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_pending[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requests << buffer.left(end);
        m_pending.remove(socket);
        switch (mode) {
        case Mode::Respond:
            socket->write(response);
            socket->disconnectFromHost();
            break;
        case Mode::Silent:
            held << socket;
            break;
        case Mode::Drop:
            socket->abort();
            break;
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
