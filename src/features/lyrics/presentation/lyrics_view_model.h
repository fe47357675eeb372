#pragma once

#include "core/graph/graph_view_model.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The lyrics view: what to show for the current track's lyrics, the line
// being sung, and when to scroll to it.
class LyricsViewModel : public graph::GraphViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY lyricsChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY lyricsChanged)
    // The synced lines as shown; an empty line reads "• • •". A view keeps
    // its line rows while the count stays the same.
    Q_PROPERTY(QStringList lines READ lines NOTIFY lyricsChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeIndexChanged)

public:
    // What the view shows; Failed is the lookup itself failing, Error the
    // service answering with one.
    enum Status { Loading, Failed, NotFound, Error, Plain, Synced };
    Q_ENUM(Status)

    explicit LyricsViewModel(QObject *parent = nullptr);
    LyricsViewModel(graph::ProviderContainer &container, QObject *parent = nullptr);

    Status status() const { return status_; }
    QString plainText() const { return plainText_; }
    QStringList lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int activeIndex() const { return activeIndex_; }

signals:
    void lyricsChanged();
    void lineCountChanged();
    void activeIndexChanged();
    // Once per new active line that exists; the view brings it into view.
    void scrollRequested(int index);

private:
    void watchLyrics();
    // Asked after the frame that shows the active line.
    void scrollTo(int index);

    Status status_ = Loading;
    QString plainText_;
    QStringList lines_;
    int activeIndex_ = -1;
    int lastScrolledIndex_ = -1;
};

} // namespace orvo
