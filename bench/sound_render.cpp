// Plays audio files as one queue through the program's audio handler and
// libmpv, and exits when the queue has ended. With libmpv's "pcm" output
// ("audiodump.wav" in the working directory) the queue is rendered to a file
// that sound_bench.py examines; with the default output it plays in real time.
//
//   sound_render [--ao NAME] [--normalise off|track|album] [--preamp DB]
//                [--eq G1,...,G10] [--then-eq G1,...,G10] FILE...
//
// --then-eq changes the equaliser 0.7 s after playback starts.

#include "core/async/run_task.h"
#include "core/platform/taskbar_buttons.h"
#include "features/player/data/mpv_audio_engine.h"
#include "features/player/data/orvo_audio_handler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <optional>

using namespace orvo;
using namespace std::chrono_literals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString output = QStringLiteral("pcm");
    SoundSettings sound;
    std::optional<EqualiserGains> laterGains;
    while (arguments.size() >= 2 && arguments.first().startsWith(QStringLiteral("--"))) {
        const QString option = arguments.takeFirst();
        const QString value = arguments.takeFirst();
        if (option == QStringLiteral("--ao")) {
            output = value;
        } else if (option == QStringLiteral("--normalise")) {
            sound.normalisation = normalisationFromName(value);
        } else if (option == QStringLiteral("--preamp")) {
            sound.preampDb = value.toDouble();
        } else if (option == QStringLiteral("--then-eq")) {
            laterGains = gainsFromText(value);
        } else if (option == QStringLiteral("--eq")) {
            sound.equaliserPreset = SoundSettings::customPreset;
            sound.customGains = gainsFromText(value);
        } else {
            arguments.clear();
        }
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: sound_render [--ao NAME] [--normalise off|track|album] "
                             "[--preamp DB] [--eq G1,...,G10] [--then-eq G1,...,G10] FILE...\n");
        return 2;
    }
    QList<MediaItem> items;
    for (const QString &path : arguments) {
        MediaItem item;
        item.id = QFileInfo(path).fileName();
        item.title = item.id;
        // A file, or an address to stream from.
        const QUrl url = path.contains(QStringLiteral("://"))
                             ? QUrl(path)
                             : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        item.extras = {{QStringLiteral("url"), url.toString()}};
        items.append(item);
    }

    OrvoAudioHandler handler(std::make_unique<MpvAudioEngine>(output),
                             TaskbarButtons::createForPlatform());
    runTask(handler.setSoundSettings(sound));
    runTask(handler.addQueueItems(items));
    runTask(handler.play());
    runTask(handler.skipToQueueItem(0));
    if (laterGains) {
        SoundSettings later = sound;
        later.equaliserPreset = SoundSettings::customPreset;
        later.customGains = *laterGains;
        QTimer::singleShot(700ms, [&handler, later] { runTask(handler.setSoundSettings(later)); });
    }
    // The end of the queue: the last item current and nothing playing.
    const int last = static_cast<int>(items.size()) - 1;
    const bool ended = waitUntil(
        [&] {
            return handler.currentIndex() == last && !handler.playbackState().value().playing &&
                   handler.player().processingState() == ProcessingState::idle;
        },
        120s);
    if (!ended) {
        std::fprintf(stderr, "the queue did not end\n");
        return 1;
    }
    return 0;
}
