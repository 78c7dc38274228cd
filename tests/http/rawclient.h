#pragma once
// A client that writes whatever bytes a test needs, from a loopback address of its
// choice, and reads HTTP answers by hand: for what Qt's own client would never send.

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>

// How long a raw client waits for an answer or the close.
constexpr int kRawWaitMs = 20000;

struct RawAnswer {
    int status = 0;        // 0: the connection closed without an answer
    QByteArray headers;
    QByteArray body;
    QString message() const { return QCborValue::fromCbor(body).toMap().value(QStringLiteral("message")).toString(); }
};

class RawClient {
public:
    explicit RawClient(quint16 port, const QString &from = QStringLiteral("127.0.0.1"))
    {
        m_socket.bind(QHostAddress(from));
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(kRawWaitMs);
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(kRawWaitMs);
    }
    // The next answer; status 0 when the server closed first.
    RawAnswer read()
    {
        RawAnswer answer;
        int end = -1;
        while ((end = m_buffer.indexOf("\r\n\r\n")) < 0)
            if (!fill())
                return answer;
        answer.headers = m_buffer.left(end);
        answer.status = answer.headers.mid(9, 3).toInt();
        const qint64 length = header(answer.headers, "content-length").toLongLong();
        while (m_buffer.size() < end + 4 + length)
            if (!fill())
                return answer;
        answer.body = m_buffer.mid(end + 4, length);
        m_buffer.remove(0, int(end + 4 + length));
        return answer;
    }
    // True when the server closes the connection (nothing more is read).
    bool closedByServer()
    {
        while (fill()) {
        }
        return m_socket.state() != QAbstractSocket::ConnectedState || m_closed;
    }

    static QByteArray header(const QByteArray &headers, const QByteArray &name)
    {
        for (const QByteArray &line : headers.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }

private:
    bool fill()
    {
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(kRawWaitMs)) {
            m_closed = m_socket.state() != QAbstractSocket::ConnectedState;
            return false;
        }
        m_buffer += m_socket.readAll();
        return true;
    }
    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_closed = false;
};

// An HTTP/1.1 request with a CBOR body (possibly empty) and extra header lines.
inline QByteArray request(const QByteArray &verb, const QByteArray &path, const QByteArray &body = QByteArray(),
                          const QByteArray &extraHeaders = QByteArray())
{
    return verb + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// The header line of a bearer token.
inline QByteArray bearer(const QString &token)
{
    return "Authorization: Bearer " + token.toLatin1() + "\r\n";
}

