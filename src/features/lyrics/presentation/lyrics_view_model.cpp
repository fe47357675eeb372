/*
 * Mirrors the lyrics and the active line index from the graph into members that a view reads, and
 * signals what changed. Both constructors end in watchLyrics, which registers one callback for
 * each provider. Either callback may ask for a scroll, because the index can arrive before the
 * lines it points into; scrollTo decides whether the request goes out.
 */
#include "features/lyrics/presentation/lyrics_view_model.h"

#include "features/lyrics/lyrics_providers.h"

namespace orvo {

LyricsViewModel::LyricsViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchLyrics();
}

LyricsViewModel::LyricsViewModel(graph::ProviderContainer &container, QObject *parent)
    : GraphViewModel(container, parent)
{
    watchLyrics();
}

void LyricsViewModel::watchLyrics()
{
    watch(lyricsProvider, [this](const graph::AsyncValue<LyricsModel> &lyrics) {
        Status status = Loading;
        QString plain;
        QStringList lines;
        if (lyrics.isLoading()) {
            status = Loading;
        } else if (lyrics.hasError()) {
            status = Failed;
        } else {
            const LyricsModel &model = *lyrics.value();
            switch (model.status) {
            // Keeps the Loading that status starts with.
            case LyricsStatus::loading:
                break;
            case LyricsStatus::notFound:
                status = NotFound;
                break;
            case LyricsStatus::error:
                status = Error;
                break;
            case LyricsStatus::plain:
                status = Plain;
                plain = model.plainLyrics.value_or(QString());
                break;
            case LyricsStatus::synced:
                status = Synced;
                for (const LyricLine &line : model.syncedLyrics)
                    lines.append(line.text.isEmpty() ? QStringLiteral("• • •") : line.text);
                break;
            }
        }
        // Compared before lines_ is replaced: 40 lines followed by 40 others emit lyricsChanged
        // but not lineCountChanged.
        const bool countChanges = lines.size() != lines_.size();
        // All three members are stored before the first signal, so a handler reads one consistent
        // set.
        status_ = status;
        plainText_ = plain;
        lines_ = lines;
        emit lyricsChanged();
        if (countChanges)
            emit lineCountChanged();
        // New lines may have the line being sung further down.
        scrollTo(activeIndex_);
    });
    watch(activeLyricLineIndexProvider, [this](int index) {
        if (index == activeIndex_)
            return;
        activeIndex_ = index;
        emit activeIndexChanged();
        scrollTo(index);
    });
}

void LyricsViewModel::scrollTo(int index)
{
    // An index outside the lines is not recorded: 5 arriving while lines_ is empty is dropped
    // here, then requested when the lyrics callback brings six or more lines.
    if (index == lastScrolledIndex_ || index < 0 || index >= lineCount())
        return;
    lastScrolledIndex_ = index;
    emit scrollRequested(index);
}

} // namespace orvo
