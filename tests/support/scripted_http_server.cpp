/*
 * Answers HTTP requests on the loopback interface from routes set by the test, and records each
 * parsed request. Bytes from a socket gather in its connection's buffer; process() cuts complete
 * requests out of it, looks up the answer and writes it, keeps it for releaseHeld(), stays silent
 * or drops the connection. While an answer is outstanding the connection is marked hung, which
 * stops further parsing on it. It all runs on signals, so the event loop has to turn for requests
 * to be served.
 */
#include "support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <utility>

namespace orvo::testing {

namespace {
// Codes without a case get a placeholder phrase: 500 goes out as "500 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 304:
        return "Not Modified";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}
} // namespace

QJsonValue RecordedRequest::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // An empty or malformed body gives an empty object, not null, so a test cannot tell it from
    // "{}" here.
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

ScriptedResponse ScriptedResponse::json(int status, const QJsonValue &body,
                                        QList<QPair<QByteArray, QByteArray>> headers)
{
    ScriptedResponse r;
    r.status = status;
    r.headers = std::move(headers);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    // Only arrays and objects are carried over; any other value, such as a string or null, becomes
    // "{}".
    r.body = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    return r;
}

ScriptedResponse ScriptedResponse::text(int status, QByteArray body, QByteArray contentType)
{
    ScriptedResponse r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    r.body = std::move(body);
    return r;
}

ScriptedResponse ScriptedResponse::never()
{
    ScriptedResponse r;
    r.hang = true;
    return r;
}

ScriptedResponse ScriptedResponse::withHeader(QByteArray name, QByteArray value) const
{
    ScriptedResponse r = *this;
    // Appends without replacing: a name already present is sent twice. The response it is called
    // on stays unchanged and can be reused.
    r.headers.append(qMakePair(std::move(name), std::move(value)));
    return r;
}

ScriptedResponse ScriptedResponse::heldBack() const
{
    ScriptedResponse r = *this;
    r.held = true;
    return r;
}

ScriptedHttpServer::ScriptedHttpServer()
{
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide.
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("ScriptedHttpServer: cannot listen on 127.0.0.1");
    port_ = server_.serverPort();
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    stop();
}

void ScriptedHttpServer::stop()
{
    server_.close();
    const auto sockets = connections_.keys();
    // The map is emptied and the signals cut before abort(), which emits disconnected at once and
    // would otherwise run the handler that removes the entry and schedules the deletion. A second
    // call finds no connections, so a test may stop the server before the destructor does.
    connections_.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

QString ScriptedHttpServer::baseUrl() const
{
    // Uses the stored port, so the address stays the same after stop().
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void ScriptedHttpServer::route(const QByteArray &method, const QString &path,
                               ScriptedResponse response)
{
    route(method, path, [response](const RecordedRequest &) { return response; });
}

void ScriptedHttpServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    routes_.insert({method, path}, std::move(handler));
}

void ScriptedHttpServer::routeSequence(const QByteArray &method, const QString &path,
                                       QList<ScriptedResponse> responses)
{
    // The queue is shared because copies of the handler must advance through one list. The last
    // response is never taken: A, B answers A, B, B and so on. The list needs at least one entry.
    auto queue = std::make_shared<QList<ScriptedResponse>>(std::move(responses));
    route(method, path, [queue](const RecordedRequest &) {
        return queue->size() > 1 ? queue->takeFirst() : queue->first();
    });
}

// Compares the path without its query, and also counts requests that got a 404 or no answer.
int ScriptedHttpServer::count(const QByteArray &method, const QString &path) const
{
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest &r) {
            return r.method == method && r.path == path;
        }));
}

// The port was free a moment ago and nothing listens on it now, so connecting to it should be
// refused.
quint16 ScriptedHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ScriptedHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connections_.insert(socket, Connection{socket, {}, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            auto it = connections_.find(socket);
            if (it == connections_.end())
                return;
            const QByteArray incoming = socket->readAll();
            // Bytes that arrive while an answer is outstanding mean the client did not wait for it
            // before sending more.
            sawPipelinedRequest_ = sawPipelinedRequest_ || (it->hung && !incoming.isEmpty());
            it->buffer += incoming;
            process(*it);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            connections_.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::process(Connection &connection)
{
    while (!connection.hung) {
        // An incomplete request stays in the buffer, and parsing starts again from its first byte
        // when more data arrives.
        const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() < 2)
            return;
        RecordedRequest request;
        request.method = requestLine[0];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(),
                                       line.mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With headers ending at 60 and a length of 5, the
        // request needs 69 bytes.
        if (connection.buffer.size() < headerEnd + 4 + length)
            return;
        request.body = connection.buffer.mid(headerEnd + 4, length);
        connection.buffer.remove(0, headerEnd + 4 + length);
        const QUrl target(QString::fromUtf8(requestLine[1]));
        request.path = target.path();
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        // Recorded before the answer is chosen, so a handler already finds its own request in the
        // count.
        requests_.append(request);

        const ScriptedResponse response = answer(request);
        if (response.hang) {
            // Nothing clears the mark for such a connection, so later requests on it are never
            // parsed.
            connection.hung = true;
            return;
        }
        if (response.close) {
            // abort() emits disconnected at once, and its handler removes this connection from the
            // map. The reference is dead afterwards, so return without touching it.
            connection.socket->abort();
            return;
        }
        if (response.held) {
            // The next request on this connection waits behind this answer.
            connection.hung = true;
            // Bytes left over after this request show that another one was sent along with it.
            sawPipelinedRequest_ = sawPipelinedRequest_ || !connection.buffer.isEmpty();
            held_.append({connection.socket, serialize(response)});
            return;
        }
        connection.socket->write(serialize(response));
    }
}

QByteArray ScriptedHttpServer::serialize(const ScriptedResponse &response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // The length tells the client where the body ends, so the connection can stay open for the
    // next request.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    out += response.body;
    return out;
}

void ScriptedHttpServer::releaseHeld(qsizetype count)
{
    const auto held = held_.mid(0, count);
    // The batch leaves the list before anything is sent, because process() below may hold a
    // further answer. That one waits for the next release.
    held_.remove(0, held.size());
    for (const auto &[socket, out] : held) {
        if (!socket)
            continue;
        socket->write(out);
        auto it = connections_.find(socket.data());
        if (it == connections_.end())
            continue;
        // Cleared before process(), whose loop does nothing on a hung connection. Requests that
        // queued up behind the answer are handled now.
        it->hung = false;
        process(*it);
    }
}

ScriptedResponse ScriptedHttpServer::answer(const RecordedRequest &request)
{
    // Method and path must match exactly, including case.
    const auto it = routes_.constFind({request.method, request.path});
    if (it == routes_.cend())
        return ScriptedResponse::json(
            404, QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}});
    return (*it)(request);
}

} // namespace orvo::testing
