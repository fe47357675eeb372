#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvo {

// The short-lived HTTP listener on 127.0.0.1 that receives the browser's
// redirect after the Spotify authorisation. Only GET requests to the callback
// path that carry the expected `state` count; anything else is answered and
// ignored, so a stray or forged request cannot end the sign-in. The first
// request that counts settles the flow, once.
class LoopbackRedirectServer : public QObject {
    Q_OBJECT
public:
    static inline const QString kCallbackPath = QStringLiteral("/callback");

    explicit LoopbackRedirectServer(QString expectedState, QObject *parent = nullptr);
    ~LoopbackRedirectServer() override;

    // Listens on 127.0.0.1:port; throws SpotifyError saying why when it
    // cannot (in words when another program holds the port).
    void listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    // Stops listening and drops every open connection.
    void close();
    // Closes at once and settles the flow, unless settled already, with an
    // error saying the listener gave up.
    void cancel();

signals:
    // Exactly one of the two is non-empty.
    void settled(QString code, QString error);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const QByteArray &requestHead);
    static void answer(QTcpSocket *socket, int status, const QByteArray &contentType,
                       const QByteArray &body);
    void settle(const QString &code, const QString &error);

    QString expectedState_;
    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffers_;
    bool settled_ = false;
};

} // namespace orvo
