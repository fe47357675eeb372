#pragma once

#include "core/graph/async_value.h"
#include "core/graph/graph_view_model.h"
#include "core/graph/page_state.h"
#include "core/router/page_refresh.h"
#include "features/search/domain/search_results.h"
#include "features/search/presentation/search_results_model.h"
#include "shared/enums/entity_type.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvo {

// The search page: the query and kind filter it writes, the results it
// shows. The search state lives as long as the page does.
class SearchViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    // "" for every kind, else "track", "album", "artist" or "playlist".
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    // The state of the search for `query`; without a query the page invites
    // to discover instead.
    Q_PROPERTY(orvo::PageState pageState READ pageState NOTIFY pageStateChanged)
    // The search found nothing.
    Q_PROPERTY(bool noResults READ noResults NOTIFY pageStateChanged)
    Q_PROPERTY(orvo::SearchResultsModel *results READ results CONSTANT)

public:
    explicit SearchViewModel(QObject *parent = nullptr);

    QString query() const { return query_; }
    QString filter() const;
    PageState pageState() const { return shown_.withRefreshing(refresh_->running()); }
    bool noResults() const { return noResults_; }
    SearchResultsModel *results() const { return results_; }

    Q_INVOKABLE void setQuery(const QString &query);
    Q_INVOKABLE void setFilter(const QString &kind);
    // Plays the track of a track row of `results`.
    Q_INVOKABLE void playTrack(int row);
    // Searches again; the results stay shown meanwhile, until the query or
    // the filter changes.
    Q_INVOKABLE void refresh();

signals:
    void queryChanged();
    void filterChanged();
    void pageStateChanged();

private:
    void update();

    QString query_;
    std::optional<EntityType> filter_;
    graph::AsyncValue<SearchResults> state_ = graph::AsyncValue<SearchResults>::loading();
    PageState shown_;
    bool noResults_ = false;
    SearchResultsModel *results_;
    PageRefresh *refresh_;
};

} // namespace orvo
