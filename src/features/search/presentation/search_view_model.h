#pragma once

#include "core/graph/async_value.h"
#include "core/graph/graph_view_model.h"
#include "features/search/domain/search_results.h"
#include "features/search/presentation/search_results_model.h"
#include "shared/enums/entity_type.h"

#include <QCoro/QCoroTask>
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
    // "discover" (no query), "loading", "error", "empty" or "results".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(orvo::SearchResultsModel *results READ results CONSTANT)

public:
    explicit SearchViewModel(QObject *parent = nullptr);

    QString query() const { return query_; }
    QString filter() const;
    QString status() const { return status_; }
    bool refreshing() const { return refreshing_; }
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
    void statusChanged();
    void refreshingChanged();

private:
    void update();
    void stopRefreshing();
    QCoro::Task<> _refresh();

    QString query_;
    std::optional<EntityType> filter_;
    graph::AsyncValue<SearchResults> state_ = graph::AsyncValue<SearchResults>::loading();
    QString status_ = QStringLiteral("discover");
    bool refreshing_ = false;
    // Tells a refresh that resumes whether it is still the latest one.
    int refreshes_ = 0;
    SearchResultsModel *results_;
};

} // namespace orvo
