#include "features/search/presentation/search_view_model.h"

#include "core/router/shown_page.h"
#include "features/search/domain/search_providers.h"
#include "features/tracks/presentation/catalogue_actions.h"

namespace orvo {

namespace {
std::optional<EntityType> kindFromName(const QString &name)
{
    for (EntityType kind :
         {EntityType::track, EntityType::album, EntityType::artist, EntityType::playlist}) {
        if (toString(kind) == QStringLiteral("EntityType.") + name)
            return kind;
    }
    return std::nullopt;
}
} // namespace

SearchViewModel::SearchViewModel(QObject *parent)
    : GraphViewModel(parent), results_(new SearchResultsModel(this))
{
    watch(searchQueryProvider, [this](const QString &query) {
        if (query == query_)
            return;
        query_ = query;
        emit queryChanged();
        stopRefreshing();
        update();
    });
    watch(searchFilterProvider, [this](const std::optional<EntityType> &filter) {
        if (filter == filter_)
            return;
        filter_ = filter;
        emit filterChanged();
        stopRefreshing();
        update();
    });
    watch(searchResultsProvider, [this](const graph::AsyncValue<SearchResults> &state) {
        state_ = state;
        update();
    });
}

QString SearchViewModel::filter() const
{
    return filter_ ? toString(*filter_).section(u'.', 1) : QString();
}

void SearchViewModel::setQuery(const QString &query)
{
    container().readNotifier(searchQueryProvider)->setState(query);
}

void SearchViewModel::setFilter(const QString &kind)
{
    // Choosing the chip already selected sets the same filter again.
    container().readNotifier(searchFilterProvider)->setState(kindFromName(kind));
}

void SearchViewModel::playTrack(int row)
{
    if (const std::optional<Track> track = results_->trackAt(row))
        catalogue::playTrack(container(), *track);
}

void SearchViewModel::refresh()
{
    if (!refreshing_ && !query_.isEmpty())
        _refresh();
}

QCoro::Task<> SearchViewModel::_refresh()
{
    const ShownPage page(this, container());
    const int refresh = ++refreshes_;
    refreshing_ = true;
    emit refreshingChanged();
    auto &graph = container();
    graph.invalidate(searchResultsProvider);
    try {
        co_await graph.readFuture(searchResultsProvider);
    } catch (const std::exception &) {
        // The page shows the error itself.
    }
    // A new query or filter ended this refresh; a newer refresh owns the flag.
    if (!page.stillShown() || !refreshing_ || refresh != refreshes_)
        co_return;
    refreshing_ = false;
    emit refreshingChanged();
    update();
}

void SearchViewModel::stopRefreshing()
{
    // Only a refresh of the same search keeps the old list shown: another
    // query or filter shows the spinner, not stale hits one could play.
    if (!refreshing_)
        return;
    refreshing_ = false;
    emit refreshingChanged();
}

void SearchViewModel::update()
{
    QString status;
    if (query_.isEmpty()) {
        status = QStringLiteral("discover");
    } else if (state_.isLoading() && !(refreshing_ && state_.value())) {
        status = QStringLiteral("loading");
    } else if (state_.hasError()) {
        status = QStringLiteral("error");
    } else if (state_.value()) {
        results_->setResults(*state_.value(), filter_);
        status = state_.value()->isEmpty() ? QStringLiteral("empty") : QStringLiteral("results");
    } else {
        status = QStringLiteral("loading");
    }
    if (status != status_) {
        status_ = status;
        emit statusChanged();
    }
}

} // namespace orvo
