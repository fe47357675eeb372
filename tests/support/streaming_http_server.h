#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvo::testing {

// A file-serving HTTP/1.1 server on 127.0.0.1 and a free port that sends its
// body in pieces as the client takes them, so that even a very large body
// costs it little memory. Each request gets a fresh connection-closing
// answer shaped by `respond`. Header-only and without moc, so that
// benchmarks can use it too.
class StreamingHttpServer {
public:
    struct Answer {
        int status = 200;
        qint64 size = 0;
        // Without it the body ends when the connection closes.
        bool sendLength = true;
        // Drops the connection after this many body bytes.
        std::optional<qint64> cutAfter{};
        // Waits for release() before answering.
        bool hold = false;
        // When set, one piece of the body per interval instead of as fast
        // as the client reads.
        std::chrono::milliseconds pace{0};
    };
    struct Request {
        QString path;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    StreamingHttpServer()
    {
        if (!server_.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("StreamingHttpServer: cannot listen on 127.0.0.1");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }
    ~StreamingHttpServer()
    {
        // The sockets' handlers point into exchanges_, which goes first.
        for (const auto &exchange : exchanges_) {
            if (exchange->socket) {
                exchange->socket->disconnect();
                exchange->socket->abort();
            }
        }
    }

    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }

    // The answer to each request; by default 200 with an empty body.
    std::function<Answer(const Request &)> respond = [](const Request &) { return Answer{}; };

    const QList<Request> &requests() const { return requests_; }
    // Requests received and not yet fully answered or dropped (a connection
    // the client opened without sending anything does not count).
    int open() const
    {
        return static_cast<int>(
            std::count_if(exchanges_.begin(), exchanges_.end(),
                          [](const auto &e) { return e->socket && e->answer && !e->done; }));
    }
    int held() const
    {
        return static_cast<int>(
            std::count_if(exchanges_.begin(), exchanges_.end(), [](const auto &e) {
                return e->socket && e->answer && e->answer->hold && !e->started;
            }));
    }
    // Starts every held answer.
    void release()
    {
        for (const auto &exchange : exchanges_)
            if (exchange->socket && exchange->answer && exchange->answer->hold &&
                !exchange->started)
                start(*exchange);
    }

    // The byte at `offset` of every body: a repeating, non-trivial pattern.
    static char byteAt(qint64 offset) { return static_cast<char>((offset * 31 + 7) % 251); }

private:
    struct Exchange {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        std::optional<Answer> answer;
        qint64 sent = 0;
        bool started = false;
        bool done = false;
        bool due = true;    // paced: the next piece may go
        bool armed = false; // paced: a tick is on its way
    };

    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(&server_);
            auto exchange = std::make_shared<Exchange>();
            exchange->socket = socket;
            exchanges_.append(exchange);
            Exchange *e = exchange.get();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, e] { read(*e); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, e] { pump(*e); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [e] {
                e->done = true;
                e->socket->deleteLater();
            });
        }
    }

    void read(Exchange &e)
    {
        e.buffer += e.socket->readAll();
        const qsizetype end = e.buffer.indexOf("\r\n\r\n");
        if (e.answer || end < 0)
            return;
        const QList<QByteArray> lines = e.buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        Request request;
        const QUrl target(QString::fromUtf8(requestLine.value(1)));
        request.path = target.path();
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(),
                                       line.mid(colon + 1).trimmed());
        }
        requests_.append(request);
        e.answer = respond(request);
        if (!e.answer->hold)
            start(e);
    }

    void start(Exchange &e)
    {
        e.started = true;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(e.answer->status) +
                          " Answer\r\nContent-Type: audio/ogg\r\nConnection: close\r\n";
        if (e.answer->sendLength)
            head += "Content-Length: " + QByteArray::number(e.answer->size) + "\r\n";
        e.socket->write(head + "\r\n");
        pump(e);
    }

    // Tops the socket's buffer up to one piece at a time.
    void pump(Exchange &e)
    {
        constexpr qint64 piece = 64 * 1024;
        if (!e.started || e.done || !e.socket || e.socket->bytesToWrite() > piece)
            return;
        const qint64 limit = std::min(e.answer->size, e.answer->cutAfter.value_or(e.answer->size));
        if (e.sent >= limit) {
            e.done = true;
            if (e.answer->cutAfter && *e.answer->cutAfter < e.answer->size)
                e.socket->abort();
            else
                e.socket->disconnectFromHost();
            return;
        }
        if (e.answer->pace.count() > 0) {
            if (!e.due) {
                if (!e.armed) {
                    e.armed = true;
                    QTimer::singleShot(e.answer->pace, e.socket, [this, ex = &e] {
                        ex->armed = false;
                        ex->due = true;
                        pump(*ex);
                    });
                }
                return;
            }
            e.due = false;
        }
        QByteArray bytes(std::min(piece, limit - e.sent), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = byteAt(e.sent + i);
        e.sent += bytes.size();
        e.socket->write(bytes);
    }

    QTcpServer server_;
    QList<std::shared_ptr<Exchange>> exchanges_;
    QList<Request> requests_;
};

} // namespace orvo::testing
