#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// A small HTTP server on the loopback interface, on a free port, that
// answers each request the way the test asks: a scripted response, the same
// response a byte at a time, no answer at all, or a dropped connection.
// Paths listed in pages get their own response whatever the mode, so that a
// redirect can lead to a server that misbehaves.
class FeedServer : public QObject {
public:
    enum class Mode { Respond, Silent, Drop, Trickle };

    Mode mode = Mode::Respond;
    QByteArray response;
    QHash<QByteArray, QByteArray> pages; // path -> response
    int trickleMs = 100;                 // pause between bytes in Trickle mode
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
    QByteArray url(const QByteArray &path) const { return "http://" + host().toLatin1() + path; }

    void reset()
    {
        mode = Mode::Respond;
        response.clear();
        pages.clear();
        requests.clear();
        for (QTcpSocket *socket : std::as_const(held)) {
            if (socket)
                socket->abort();
        }
        held.clear();
    }

    static QByteArray redirect(const QByteArray &location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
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
        const QByteArray head = buffer.left(end);
        requests << head;
        m_pending.remove(socket);
        const QByteArray path = head.split(' ').value(1);
        if (pages.contains(path)) {
            socket->write(pages.value(path));
            socket->disconnectFromHost();
            return;
        }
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
        case Mode::Trickle:
            // The head at once, so that the transfer is under way; then the
            // body a byte at a time.
            held << socket;
            socket->write(response.left(response.indexOf("\r\n\r\n") + 4));
            trickle(socket, response.indexOf("\r\n\r\n") + 4);
            break;
        }
    }

    void trickle(QTcpSocket *socket, qsizetype sent)
    {
        if (sent >= response.size() || socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(response.mid(sent, 1));
        QTimer::singleShot(trickleMs, socket, [this, socket, sent] { trickle(socket, sent + 1); });
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
