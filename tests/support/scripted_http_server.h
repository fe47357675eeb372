#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <functional>
#include <limits>

namespace orvo::testing {

// One request as the server received it. Header names are lower case.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QJsonValue json() const;
};

// What the server answers. `hang` keeps the connection open without ever
// answering; `close` drops the connection without an answer; `held` keeps
// the answer back until the test calls releaseHeld().
struct ScriptedResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool hang = false;
    bool close = false;
    bool held = false;

    static ScriptedResponse json(int status, const QJsonValue &body,
                                 QList<QPair<QByteArray, QByteArray>> headers = {});
    static ScriptedResponse text(int status, QByteArray body,
                                 QByteArray contentType = "text/plain");
    static ScriptedResponse never();
    ScriptedResponse withHeader(QByteArray name, QByteArray value) const;
    // The same answer, sent only once released.
    ScriptedResponse heldBack() const;
};

// A small HTTP/1.1 server on 127.0.0.1 and a free port, scripted by the
// test: routes by method and path (query ignored), every request recorded,
// keep-alive connections, 404 for unknown routes.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    ScriptedHttpServer();
    ~ScriptedHttpServer() override;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    quint16 port() const { return port_; }

    // The same answer every time.
    void route(const QByteArray &method, const QString &path, ScriptedResponse response);
    void route(const QByteArray &method, const QString &path, Handler handler);
    // Answers in order, the last one repeated.
    void routeSequence(const QByteArray &method, const QString &path,
                       QList<ScriptedResponse> responses);

    const QList<RecordedRequest> &requests() const { return requests_; }
    int count(const QByteArray &method, const QString &path) const;
    void clearRequests() { requests_.clear(); }

    // Answers kept back so far, and sending them (in arrival order): all of
    // them, or the first `count`.
    int heldCount() const { return int(held_.size()); }
    void releaseHeld(qsizetype count = std::numeric_limits<qsizetype>::max());
    // Whether a client sent a request on a connection still waiting for the
    // answer to its last one (HTTP pipelining).
    bool sawPipelinedRequest() const { return sawPipelinedRequest_; }

    // Stops listening and drops every connection: later requests to the
    // same address are refused.
    void stop();

    // A port on 127.0.0.1 where nothing listens (connection refused).
    static quint16 closedPort();

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        bool hung = false;
    };
    void onNewConnection();
    void process(Connection &connection);
    ScriptedResponse answer(const RecordedRequest &request);
    static QByteArray serialize(const ScriptedResponse &response);

    QTcpServer server_;
    quint16 port_ = 0;
    QMap<QPair<QByteArray, QString>, Handler> routes_;
    QList<RecordedRequest> requests_;
    QHash<QTcpSocket *, Connection> connections_;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held_;
    bool sawPipelinedRequest_ = false;
};

} // namespace orvo::testing
