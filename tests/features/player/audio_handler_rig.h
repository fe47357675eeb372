#pragma once

#include "core/async/run_task.h"
#include "features/player/data/orvo_audio_handler.h"
#include "support/fake_audio_engine.h"
#include "support/recording_taskbar_buttons.h"

#include <memory>
#include <numeric>

namespace orvo::testing {

// A handler on the fake engine with clocks and a shuffle the test controls:
// the shuffle leaves the order as it is, so that "shuffle on while index c is
// current" gives [c, then the others ascending].
struct AudioHandlerRig {
    qint64 wallClockMs = 0;
    std::chrono::steady_clock::time_point now{};
    FakeAudioEngine *engine = nullptr;
    std::shared_ptr<RecordingTaskbarButtons> taskbar = std::make_shared<RecordingTaskbarButtons>();
    std::unique_ptr<OrvoAudioHandler> handler;

    AudioHandlerRig()
    {
        auto fake = std::make_unique<FakeAudioEngine>();
        engine = fake.get();
        handler = std::make_unique<OrvoAudioHandler>(std::move(fake), taskbar,
                                                     OrvoAudioHandler::Dependencies{
                                                         [this] { return wallClockMs; },
                                                         [this] { return now; },
                                                         [](QList<int> &) {},
                                                     });
    }

    static MediaItem item(const QString &id)
    {
        MediaItem item;
        item.id = id;
        item.title = QStringLiteral("Title ") + id;
        item.artist = QStringLiteral("Artist");
        item.extras = {{QStringLiteral("url"), url(id)}};
        return item;
    }
    static QString url(const QString &id)
    {
        return QStringLiteral("http://127.0.0.1:9/stream/") + id;
    }

    // Items "0", "1", ... queued without starting anything.
    void queue(int count)
    {
        QList<MediaItem> items;
        for (int i = 0; i < count; ++i)
            items.append(item(QString::number(i)));
        runTask(handler->addQueueItems(items));
    }

    // Shuffle on while `first` is current, then `current` made current.
    void shuffleFrom(int first, int current)
    {
        runTask(handler->skipToQueueItem(first));
        runTask(handler->setShuffleMode(AudioServiceShuffleMode::all));
        runTask(handler->skipToQueueItem(current));
    }

    QStringList queueIds() const
    {
        QStringList ids;
        for (const auto &entry : handler->queue().value())
            ids.append(entry.id);
        return ids;
    }
    // The id of the item the engine holds open or opening; empty: none.
    QString loadedId() const
    {
        if (engine->processingState() == ProcessingState::idle)
            return {};
        return engine->source().uri.path().section(u'/', -1);
    }
    QString currentItemId() const
    {
        const auto &current = handler->mediaItem().value();
        return current ? current->id : QString();
    }
};

} // namespace orvo::testing
