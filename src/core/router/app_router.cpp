/*
 * Turns location strings into pages and keeps them on two stacks, one for the whole window and one
 * inside the shell. go() and push() both call resolve(), which applies the sign-in redirect and
 * then looks the result up in the route table with match(). The shell is itself an entry of root_,
 * marked by a null route. root_ holds at most one such entry, and shell_ has pages exactly while
 * that entry exists, so code that adds or removes it must update both stacks before emitting
 * changed().
 */
#include "core/router/app_router.h"

#include "core/utils/log_categories.h"

#include <QDebug>
#include <QUrl>
#include <QUrlQuery>

namespace orvo {

namespace {
// Bounds the loop in resolve(), since a "from" value may itself point at a sign-in page with
// another "from".
constexpr int kRedirectLimit = 5;

int nextPageKey()
{
    // Shared by all routers, so a router built after a sign-in does not reuse the keys of the one
    // it replaces.
    static int key = 0;
    return ++key;
}

QString pathOf(const QString &location)
{
    return location.section(QLatin1Char('?'), 0, 0);
}

QString queryOf(const QString &location)
{
    const int mark = location.indexOf(QLatin1Char('?'));
    return mark < 0 ? QString() : location.mid(mark + 1);
}

QString encodeComponent(const QString &text)
{
    // As encodeURIComponent: everything but letters, digits and -_.!~*'() is escaped.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()"));
}
} // namespace

AppRouter::AppRouter(QList<RouteDefinition> routes, const QString &initialLocation, bool signedIn,
                     QObject *parent)
    : QObject(parent), routes_(std::move(routes)), signedIn_(signedIn)
{
    go(initialLocation.isEmpty() || initialLocation == QLatin1String("/") ? defaultLocation
                                                                          : initialLocation);
}

// Signed out, "/album/5" gives "/login?from=%2Falbum%2F5"; signed in, that location gives
// "/album/5" again. "/" and "/home" get a plain "/login", as a sign-in without "from" leads to the
// default location anyway.
std::optional<QString> AppRouter::redirect(bool signedIn, const QString &location)
{
    const QString matched = pathOf(location);
    const bool signInRoute =
        matched == QLatin1String("/login") || matched == QLatin1String("/register");
    if (!signedIn) {
        if (signInRoute)
            return std::nullopt;
        if (location == QLatin1String("/") || location == QLatin1String("/home"))
            return QStringLiteral("/login");
        return QStringLiteral("/login?from=") + encodeComponent(location);
    }
    if (!signInRoute)
        return std::nullopt;
    // The query value is decoded once, which undoes the single encoding above.
    const QString from =
        QUrlQuery(queryOf(location)).queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded);
    return from.isEmpty() ? defaultLocation : from;
}

AppRouter::Page AppRouter::resolve(const QString &location) const
{
    QString target = location;
    // Each result passes the guard again until it stays put. Signed out, "/album/5" becomes the
    // login location in the first round, and the second round ends the loop.
    for (int i = 0; i < kRedirectLimit; ++i) {
        const auto next = redirect(signedIn_, target);
        if (!next || *next == target)
            break;
        target = *next;
    }
    if (auto page = match(target))
        return *page;
    qCWarning(routerLog).noquote()
        << "[Router] No page at" << target << "- going to" << defaultLocation;
    // The fallback passes the guard as well, so it is "/login" while signed out.
    if (auto fallback = match(redirect(signedIn_, defaultLocation).value_or(defaultLocation)))
        return *fallback;
    // value() throws when nothing matches, so the route table must contain defaultLocation.
    return match(defaultLocation).value();
}

// The first route with the same number of segments and equal fixed parts wins, so table order
// matters where patterns overlap. The path is split before its parameters are decoded:
// "/album/a%2Fb" still has one id, "a/b".
std::optional<AppRouter::Page> AppRouter::match(const QString &location) const
{
    QString path = pathOf(location);
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList segments = path.split(QLatin1Char('/'));
    const QUrlQuery query(queryOf(location));
    for (const RouteDefinition &route : routes_) {
        const QStringList wanted = route.pattern.split(QLatin1Char('/'));
        if (wanted.size() != segments.size())
            continue;
        QVariantMap params;
        bool matches = true;
        for (qsizetype i = 0; i < wanted.size() && matches; ++i) {
            if (wanted[i].startsWith(QLatin1Char(':'))) {
                const QString value = QUrl::fromPercentEncoding(segments[i].toUtf8());
                matches = !value.isEmpty();
                params.insert(wanted[i].mid(1), value);
            } else {
                matches = wanted[i] == segments[i];
            }
        }
        if (!matches)
            continue;
        // Copied before the query is added, so a screen receives the path parameters and just the
        // query parameters its route lists. "/callback?code=a&state=b" puts both in params but
        // only code in properties.
        QVariantMap properties = params;
        // "id" names an object in QML and cannot be a property: a screen
        // takes its :id parameter as routeId.
        if (properties.contains(QStringLiteral("id")))
            properties.insert(QStringLiteral("routeId"), properties.take(QStringLiteral("id")));
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
            params.insert(key, value);
            if (route.screenQueryParams.contains(key))
                properties.insert(key, value);
        }
        // The page points into routes_, which must therefore stay unchanged for as long as the
        // router has pages.
        return Page{nextPageKey(), &route, location, params, properties};
    }
    return std::nullopt;
}

AppRouter::Page AppRouter::shellPage() const
{
    return Page{nextPageKey(), nullptr, {}, {}, {}};
}

bool AppRouter::shellOnTop() const
{
    return !root_.empty() && root_.back().route == nullptr;
}

void AppRouter::go(const QString &location)
{
    Page page = resolve(location);
    // The page already shown alone keeps its state (a search query, a
    // scroll position) instead of being replaced by a blank copy.
    const std::vector<Page> &shown = shellOnTop() ? shell_ : root_;
    if (root_.size() == 1 && shown.size() == 1 && shown.front().route == page.route &&
        shown.front().location == page.location)
        return;
    if (page.route->navigator == RouteNavigator::shell) {
        // A shell that is already the only root page keeps its entry and key; only the pages
        // inside it are replaced.
        const bool keepShell = root_.size() == 1 && shellOnTop();
        if (!keepShell)
            root_ = {shellPage()};
        shell_ = {std::move(page)};
    } else {
        root_ = {std::move(page)};
        // Without a shell entry in root_, no shell pages may remain.
        shell_.clear();
    }
    emit changed();
}

void AppRouter::push(const QString &location)
{
    Page page = resolve(location);
    if (page.route->navigator == RouteNavigator::root) {
        root_.push_back(std::move(page));
    } else {
        // A shell page shows in the shell: uncover it, or open one.
        auto shell =
            std::find_if(root_.begin(), root_.end(), [](const Page &p) { return !p.route; });
        if (shell == root_.end()) {
            root_.push_back(shellPage());
            shell_ = {std::move(page)};
        } else {
            // Root pages above the shell are closed. With "/create-playlist" over the shell,
            // pushing "/album/5" removes it and stacks the album on the shell's pages.
            root_.erase(shell + 1, root_.end());
            shell_.push_back(std::move(page));
        }
    }
    emit changed();
}

bool AppRouter::canPop() const
{
    return root_.size() > 1 || (shellOnTop() && shell_.size() > 1);
}

void AppRouter::pop()
{
    if (shellOnTop() && shell_.size() > 1) {
        shell_.pop_back();
    } else if (root_.size() > 1) {
        // The shell's last page goes together with the shell entry, revealing the root page below.
        if (shellOnTop())
            shell_.clear();
        root_.pop_back();
    } else {
        return;
    }
    emit changed();
}

QString AppRouter::location() const
{
    if (root_.empty())
        return {};
    if (shellOnTop())
        return shell_.empty() ? QString() : shell_.back().location;
    return root_.back().location;
}

QString AppRouter::path() const
{
    return pathOf(location());
}

QVariantList AppRouter::rootPages() const
{
    return toVariant(root_);
}

QVariantList AppRouter::shellPages() const
{
    return toVariant(shell_);
}

QVariantList AppRouter::toVariant(const std::vector<Page> &pages)
{
    QVariantList list;
    for (const Page &page : pages) {
        const bool shell = page.route == nullptr;
        list.append(QVariantMap{
            {QStringLiteral("key"), page.key},
            {QStringLiteral("shell"), shell},
            {QStringLiteral("pattern"), shell ? QString() : page.route->pattern},
            {QStringLiteral("location"), page.location},
            {QStringLiteral("screen"),
             shell ? QString() : QStringLiteral("qrc:/qt/qml/Orvo/") + page.route->screen},
            {QStringLiteral("params"), page.params},
            {QStringLiteral("properties"), page.properties},
        });
    }
    return list;
}

} // namespace orvo
