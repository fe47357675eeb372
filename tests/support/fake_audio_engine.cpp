#include "support/fake_audio_engine.h"

namespace orvo {

void FakeAudioEngine::record(const QString &command)
{
    commands_.append(command);
    const auto failure = failures_.find(command.section(u' ', 0, 0));
    if (failure != failures_.end())
        throw AudioEngineError(failure->toStdString());
}

QCoro::Task<> FakeAudioEngine::setAudioSource(AudioSource source)
{
    record(QStringLiteral("setAudioSource ") + source.uri.toString());
    storeSource(std::move(source));
    Snapshot next = snapshot();
    next.processingState = ProcessingState::ready;
    next.position = {};
    report(next);
    co_return;
}

QCoro::Task<> FakeAudioEngine::play()
{
    record(QStringLiteral("play"));
    setPlaying(true);
    co_return;
}

QCoro::Task<> FakeAudioEngine::pause()
{
    record(QStringLiteral("pause"));
    setPlaying(false);
    co_return;
}

QCoro::Task<> FakeAudioEngine::stop()
{
    record(QStringLiteral("stop"));
    Snapshot next = snapshot();
    next.playing = false;
    next.processingState = ProcessingState::idle;
    report(next);
    co_return;
}

QCoro::Task<> FakeAudioEngine::seek(std::chrono::microseconds position)
{
    record(QStringLiteral("seek %1").arg(position.count()));
    co_return;
}

QCoro::Task<> FakeAudioEngine::setVolume(double volume)
{
    record(QStringLiteral("setVolume %1").arg(volume));
    Snapshot next = snapshot();
    next.volume = volume;
    report(next);
    co_return;
}

QCoro::Task<> FakeAudioEngine::setLoopMode(LoopMode mode)
{
    static const char *const names[] = {"off", "one", "all"};
    record(QStringLiteral("setLoopMode ") + QString::fromLatin1(names[static_cast<int>(mode)]));
    storeLoopMode(mode);
    co_return;
}

void FakeAudioEngine::setPlaying(bool playing)
{
    Snapshot next = snapshot();
    next.playing = playing;
    report(next);
}

void FakeAudioEngine::setProcessingState(ProcessingState state)
{
    Snapshot next = snapshot();
    next.processingState = state;
    report(next);
}

void FakeAudioEngine::setPosition(std::chrono::microseconds position)
{
    Snapshot next = snapshot();
    next.position = position;
    report(next);
}

} // namespace orvo
