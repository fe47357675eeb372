/*
 * Accepts local browser connections, collects each request up to its blank line and decides
 * whether it ends the sign-in. Data runs from onNewConnection() through onReadyRead() to handle(),
 * which answers over HTTP and may call settle(). buffers_ holds the sockets still sending their
 * request head, and settled_ makes sure the outcome is reported once. Construct it with the
 * expected state, then call listen().
 */
#include "features/spotify/data/loopback_redirect_server.h"

#include "features/spotify/data/redirect_request.h"
#include "features/spotify/domain/spotify_error.h"

namespace orvo {

namespace {

// A browser's request line and headers fit in far less; anything larger is
// not a redirect.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

const QByteArray kConnectedPage =
    "<html><body><h1>Spotify Connected!</h1><p>You can close this tab and return to the Orvo "
    "app.</p></body></html>";
const QByteArray kFailedText = "Authorization failed.";

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 410:
        return "Gone";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

} // namespace

LoopbackRedirectServer::LoopbackRedirectServer(QString expectedState, QObject *parent)
    : QObject(parent), expectedState_(std::move(expectedState))
{
    QObject::connect(&server_, &QTcpServer::newConnection, this,
                     &LoopbackRedirectServer::onNewConnection);
}

LoopbackRedirectServer::~LoopbackRedirectServer()
{
    close();
}

void LoopbackRedirectServer::listen(quint16 port)
{
    if (server_.listen(QHostAddress::LocalHost, port))
        return;
    if (server_.serverError() == QAbstractSocket::AddressInUseError)
        throw SpotifyError(
            QStringLiteral("Port %1 on 127.0.0.1 is already in use by another program. Close "
                           "that program and connect to Spotify again.")
                .arg(port));
    throw SpotifyError(
        QStringLiteral("Could not listen on 127.0.0.1:%1 for the Spotify redirect: %2")
            .arg(port)
            .arg(server_.errorString()));
}

void LoopbackRedirectServer::close()
{
    // Closing alone reports no outcome; a caller still waiting for settled() needs cancel().
    server_.close();
    const auto sockets = buffers_.keys();
    buffers_.clear();
    for (QTcpSocket *socket : sockets) {
        // Must come before abort(), which can emit disconnected() and would run the cleanup lambda
        // as well. The socket list was copied beforehand because buffers_ is already empty here.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackRedirectServer::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        buffers_.insert(socket, {});
        QObject::connect(socket, &QTcpSocket::readyRead, this,
                         [this, socket] { onReadyRead(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackRedirectServer::onReadyRead(QTcpSocket *socket)
{
    auto it = buffers_.find(socket);
    if (it == buffers_.end())
        return;
    // A request may arrive in pieces, so the search for the blank line runs over everything
    // received so far.
    it->append(socket->readAll());
    const qsizetype end = it->indexOf("\r\n\r\n");
    if (end < 0) {
        // The limit applies while the end is still missing: 16384 bytes keep waiting, 16385 are
        // answered with 431.
        if (it->size() > kMaxRequestHead) {
            buffers_.erase(it);
            answer(socket, 431, "text/plain", kFailedText);
        }
        return;
    }
    const QByteArray head = it->left(end);
    // head is a copy, as erasing invalidates the iterator. With the entry gone, later bytes on
    // this socket are ignored, and close() does not abort a socket that is being answered.
    buffers_.erase(it);
    handle(socket, head);
}

void LoopbackRedirectServer::handle(QTcpSocket *socket, const QByteArray &requestHead)
{
    const RedirectRequest request = parseRedirectRequest(requestHead);
    // A refusal of 0 means the request can be considered; any other value is sent as the HTTP
    // status.
    if (request.refusal != 0) {
        answer(socket, request.refusal, "text/plain",
               request.refusal == 404 ? QByteArray("Not found.") : kFailedText);
        return;
    }
    // Checked before the state, so a repeated redirect gets 410 and cannot settle a second time.
    if (settled_) {
        answer(socket, 410, "text/plain", "This Spotify sign-in has already finished.");
        return;
    }
    // A redirect without our state was not started by this sign-in.
    if (request.state != expectedState_) {
        answer(socket, 400, "text/plain", kFailedText);
        return;
    }
    if (!request.code.isEmpty()) {
        answer(socket, 200, "text/html; charset=utf-8", kConnectedPage);
        settle(request.code, {});
    } else {
        answer(socket, 400, "text/plain", kFailedText);
        // The state matched, so a missing code still ends the sign-in, with an error. A wrong
        // state above leaves it open for the real redirect.
        settle({}, QStringLiteral("No code found in redirect"));
    }
}

void LoopbackRedirectServer::answer(QTcpSocket *socket, int status, const QByteArray &contentType,
                                    const QByteArray &body)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // Counts bytes of the body alone; the 21 bytes of kFailedText give "Content-Length: 21".
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += body;
    socket->write(out);
    // Handed to the system now: the listener may be gone before the next
    // turn of the event loop.
    socket->flush();
    // Closes after pending data is written, unlike abort(), which would discard it.
    socket->disconnectFromHost();
}

void LoopbackRedirectServer::cancel()
{
    close();
    if (!settled_)
        settle({}, QStringLiteral("Spotify connection cancelled"));
}

void LoopbackRedirectServer::settle(const QString &code, const QString &error)
{
    // Set at once although the signal is queued, so a request or cancel() arriving in between
    // already sees the flow as finished. The lambda copies both strings because the references may
    // be gone when it runs; if this object is deleted first, Qt drops the call.
    settled_ = true;
    // Queued: whoever waits for the outcome may close and delete this
    // server, which must not happen while it is still handling a request.
    QMetaObject::invokeMethod(
        this, [this, code, error] { emit settled(code, error); }, Qt::QueuedConnection);
}

} // namespace orvo
