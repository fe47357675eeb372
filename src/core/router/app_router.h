#pragma once

#include "core/router/route_definition.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace orvo {

// The program's navigation state: a root navigator (whole-window pages, one
// of which may be the shell) and the shell's own navigator. Every navigation
// passes the sign-in redirect first. A new router is built whenever the
// signed-in state changes (appRouterProvider).
//
// QML shows the two stacks: each page is a map with "key" (unique for the
// run), "shell" (true for the shell page of the root navigator), "pattern",
// "location", "screen" (the QML file's URL, empty for a temporary page),
// "params" (path and query parameters) and "properties" (what the screen
// takes).
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it from Router.current")
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(QVariantList rootPages READ rootPages NOTIFY changed)
    Q_PROPERTY(QVariantList shellPages READ shellPages NOTIFY changed)
    Q_PROPERTY(bool canPop READ canPop NOTIFY changed)

public:
    static inline const QString defaultLocation = QStringLiteral("/home");

    AppRouter(QList<RouteDefinition> routes, const QString &initialLocation, bool signedIn,
              QObject *parent = nullptr);

    // The full location (path and query) of the page on top.
    QString location() const;
    // The location without its query.
    QString path() const;
    QVariantList rootPages() const;
    QVariantList shellPages() const;
    bool canPop() const;

    // Replaces the pages with the one of `location`; when that page is
    // already the only one shown, keeps it as it is.
    Q_INVOKABLE void go(const QString &location);
    // Stacks the page of `location` on the navigator it belongs to.
    Q_INVOKABLE void push(const QString &location);
    // Closes the page on top, when there is one below it.
    Q_INVOKABLE void pop();

    // The sign-in guard: where a navigation to `location` goes instead, or
    // nothing to stay.
    static std::optional<QString> redirect(bool signedIn, const QString &location);

signals:
    void changed();

private:
    struct Page {
        int key = 0;
        const RouteDefinition *route = nullptr; // null: the shell page
        QString location;
        QVariantMap params;
        QVariantMap properties;
    };

    Page resolve(const QString &location) const;
    std::optional<Page> match(const QString &location) const;
    Page shellPage() const;
    bool shellOnTop() const;
    static QVariantList toVariant(const std::vector<Page> &pages);

    QList<RouteDefinition> routes_;
    bool signedIn_;
    std::vector<Page> root_;
    std::vector<Page> shell_;
};

} // namespace orvo
