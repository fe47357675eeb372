/*
 * Runs the same expectations against two AudioEngine implementations as value-parameterised tests.
 * Each test starts commands on the engine its fixture created and passes the returned tasks to
 * finish(), which settles the engine and then runs the task to its end. Keeping a task back
 * instead of finishing it is how a test overlaps two commands. State that may be reported later is
 * polled with waitUntil rather than read once.
 */
#include "core/async/run_task.h"
#include "features/player/data/mpv_audio_engine.h"
#include "support/fake_audio_engine.h"
#include "tone_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;
using orvo::AudioEngine;
using orvo::AudioSource;
using orvo::ProcessingState;
using orvo::runTask;
using orvo::waitUntil;

// What the handler relies on from any engine; run against the fake (with
// every command held until released) and against libmpv playing silently.

namespace {

// Holds what differs between the engines, so that the test bodies can stay the same for both.
struct EngineKind {
    const char *name;
    std::function<std::unique_ptr<AudioEngine>()> create;
    // Lets the engine's commands complete.
    std::function<void(AudioEngine &)> settle;
    // Lets the source play to its end.
    std::function<void(AudioEngine &)> playToEnd;
};

// The casts in the fake's entry hold only for an engine made by that entry's own create function,
// so the functions of two kinds must not be mixed. The libmpv entry leaves settle and playToEnd
// empty: its commands complete and its source ends without help.
const EngineKind engineKinds[] = {
    {"fake",
     [] {
         auto engine = std::make_unique<orvo::FakeAudioEngine>();
         engine->holdCommands(true);
         return engine;
     },
     [](AudioEngine &engine) { static_cast<orvo::FakeAudioEngine &>(engine).releaseAll(); },
     [](AudioEngine &engine) { static_cast<orvo::FakeAudioEngine &>(engine).finishSource(); }},
    {"libmpv", [] { return std::make_unique<orvo::MpvAudioEngine>(QStringLiteral("null")); },
     [](AudioEngine &) {}, [](AudioEngine &) {}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const EngineKind &kind, std::ostream *out)
{
    *out << kind.name;
}

class AudioEngineContract : public ::testing::TestWithParam<EngineKind> {
protected:
    QTemporaryDir dir;
    // Declared after dir and therefore destroyed before it, so the engine is gone by the time the
    // directory with its source files is removed.
    std::unique_ptr<AudioEngine> engine = GetParam().create();

    // The name alone decides the path, so two tones that must be told apart in one test need
    // different names; the length does not help.
    AudioSource tone(double seconds, const QString &name = QStringLiteral("tone.wav"))
    {
        return {QUrl::fromLocalFile(orvo::testing::writeTone(dir.filePath(name), seconds)), {}};
    }
    // Settling has to come before runTask, which waits for the task: with the fake's commands
    // still held, that wait would have nothing to end it.
    void finish(QCoro::Task<> task)
    {
        GetParam().settle(*engine);
        runTask(std::move(task));
    }
    // The engine must not start playing: give it time to report otherwise.
    bool staysSilent()
    {
        // The answer is true only after the whole 300 ms have gone by; the first report of playing
        // ends the wait early and gives false.
        return !waitUntil([&] { return engine->playing(); }, 300ms);
    }
};

} // namespace

TEST_P(AudioEngineContract, SeekWhileOpeningIsAppliedOnceOpen)
{
    auto opening = engine->setAudioSource(tone(2.0), 0us);
    EXPECT_EQ(engine->processingState(), ProcessingState::loading);
    // The opening task has not been finished yet, so this seek reaches the engine while it is
    // still loading and has to be kept for later.
    auto seeking = engine->seek(1500ms);
    finish(std::move(opening));
    finish(std::move(seeking));
    // The limit sits 100 ms below the 1500 ms asked for, which allows an inexact seek but still
    // rules out a start from zero.
    ASSERT_TRUE(waitUntil([&] { return engine->position() >= 1400ms; }));
    EXPECT_EQ(engine->processingState(), ProcessingState::ready);
    EXPECT_FALSE(engine->playing());
}

TEST_P(AudioEngineContract, OpensAtTheInitialPosition)
{
    finish(engine->setAudioSource(tone(2.0), 1500ms));
    ASSERT_TRUE(waitUntil([&] { return engine->position() >= 1400ms; }));
}

TEST_P(AudioEngineContract, PlayWithNothingLoadedDoesNothing)
{
    finish(engine->play());
    EXPECT_TRUE(staysSilent());
    EXPECT_EQ(engine->processingState(), ProcessingState::idle);
}

TEST_P(AudioEngineContract, StopUnloadsSoThatPlayDoesNothing)
{
    finish(engine->setAudioSource(tone(5.0), 0us));
    finish(engine->play());
    ASSERT_TRUE(waitUntil([&] { return engine->playing(); }));
    finish(engine->stop());
    // Both conditions share one wait because the engine may report them at different moments;
    // checking the second right after the first could be too early.
    ASSERT_TRUE(waitUntil(
        [&] { return !engine->playing() && engine->processingState() == ProcessingState::idle; }));
    finish(engine->play());
    EXPECT_TRUE(staysSilent());
    EXPECT_EQ(engine->processingState(), ProcessingState::idle);
}

TEST_P(AudioEngineContract, PlayWhileOpeningStartsOnceOpen)
{
    auto opening = engine->setAudioSource(tone(5.0), 0us);
    // Play is asked for while the source is loading, so the request must outlive the opening
    // instead of being dropped as it is when nothing is loaded.
    auto playing = engine->play();
    finish(std::move(opening));
    finish(std::move(playing));
    ASSERT_TRUE(waitUntil([&] { return engine->playing(); }));
    EXPECT_EQ(engine->processingState(), ProcessingState::ready);
}

TEST_P(AudioEngineContract, TheNextSourceFollowsWithoutCompleting)
{
    QList<ProcessingState> states;
    // Subscribed before the first source is set, so that a completed state between the two sources
    // would be recorded even if it lasted only a moment.
    auto watch = engine->processingStateStream().subscribe(
        [&](ProcessingState state) { states.append(state); });
    // The first tone lasts 0.3 s so that an engine playing in real time reaches its end soon; the
    // fake is brought there by playToEnd below.
    finish(engine->setAudioSource(tone(0.3), 0us));
    const AudioSource next = tone(2.0, QStringLiteral("next.wav"));
    finish(engine->setNextAudioSource(next));
    EXPECT_EQ(engine->nextSource(), next);
    finish(engine->play());
    GetParam().playToEnd(*engine);

    ASSERT_TRUE(waitUntil([&] { return engine->advanceStream().value().count == 1; }));
    EXPECT_EQ(engine->source(), next);
    // The next source has become the current one, so the slot must be free again for whatever
    // follows.
    EXPECT_EQ(engine->nextSource(), std::nullopt);
    EXPECT_EQ(engine->advanceStream().value().failure, QString());
    ASSERT_TRUE(waitUntil(
        [&] { return engine->processingState() == ProcessingState::ready && engine->playing(); }));
    EXPECT_FALSE(states.contains(ProcessingState::completed));
}

TEST_P(AudioEngineContract, ANewSourceOrAStopForgetsTheNextOne)
{
    finish(engine->setNextAudioSource(tone(1.0)));
    EXPECT_EQ(engine->nextSource(), std::nullopt); // nothing for it to follow

    finish(engine->setAudioSource(tone(1.0), 0us));
    finish(engine->setNextAudioSource(tone(1.0, QStringLiteral("next.wav"))));
    // The replacement source has nothing to do with the "next.wav" prepared behind the old one;
    // keeping that would make the engine go on to an item chosen for another track.
    finish(engine->setAudioSource(tone(1.0, QStringLiteral("other.wav")), 0us));
    EXPECT_EQ(engine->nextSource(), std::nullopt);

    finish(engine->setNextAudioSource(tone(1.0, QStringLiteral("next.wav"))));
    finish(engine->stop());
    EXPECT_EQ(engine->nextSource(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Engines, AudioEngineContract, ::testing::ValuesIn(engineKinds),
                         [](const auto &info) {
                             // The name is a plain char pointer, so one side is made a std::string
                             // to compare the text and not the addresses. The result becomes part
                             // of the test's name, where GoogleTest accepts only letters, digits
                             // and underscores.
                             return std::string(info.param.name == std::string("fake") ? "Fake"
                                                                                       : "Libmpv");
                         });
