/*
 * Connects the search page to the search providers. setQuery and setFilter only write to the
 * providers; the watch callbacks bring the new values back into the fields, and every callback
 * that accepts a change ends in update(), which fills the model and works out the page state.
 */
#include "features/search/presentation/search_view_model.h"

#include "features/player/player_providers.h"
#include "features/search/search_providers.h"

namespace orvo {

namespace {
// "track" matches "EntityType.track"; an empty or unknown name matches nothing and so means no
// filter. filter() goes the other way by cutting at the dot.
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
    : GraphViewModel(parent), results_(new SearchResultsModel(this)),
      refresh_(new PageRefresh(this, container()))
{
    // The end of a refresh shows its answer.
    connect(refresh_, &PageRefresh::runningChanged, this, [this] {
        // pageState() mixes in whether a refresh is running, which shown_ does not hold, so
        // update() alone could miss this change.
        emit pageStateChanged();
        update();
    });
    watch(searchQueryProvider, [this](const QString &query) {
        if (query == query_)
            return;
        query_ = query;
        emit queryChanged();
        // Has to precede update(), which would take a running refresh as leave to keep the old
        // list shown.
        refresh_->stop();
        update();
    });
    watch(searchFilterProvider, [this](const std::optional<EntityType> &filter) {
        if (filter == filter_)
            return;
        filter_ = filter;
        emit filterChanged();
        refresh_->stop();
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
    // The orvo:: prefix is needed: inside this class the plain name finds the member, not the free
    // function.
    if (const std::optional<Track> track = results_->trackAt(row))
        orvo::playTrack(container(), *track);
}

void SearchViewModel::refresh()
{
    if (!query_.isEmpty())
        refresh_->start(searchResultsProvider);
}

void SearchViewModel::update()
{
    if (query_.isEmpty())
        return;
    // Only a refresh of the same search keeps the old list shown: another
    // query or filter shows the spinner, not stale hits one could play.
    const PageState state =
        state_.isLoading() && !refresh_->running() ? PageState() : pageStateOf(state_);
    // The value is read only in the Ready state; while loading or after an error the model keeps
    // its last rows.
    const bool noResults = state.status == PageState::Ready && state_.value()->isEmpty();
    if (state.status == PageState::Ready)
        results_->setResults(*state_.value(), filter_);
    if (state != shown_ || noResults != noResults_) {
        shown_ = state;
        noResults_ = noResults;
        emit pageStateChanged();
    }
}

} // namespace orvo
