/*
 * Serves tracks as Ogg Opus files from a cache folder. fileFor derives the file name, takes the
 * lock for that name and calls encode only if the file is missing; encode synthesises the samples,
 * writes them to a temporary file and renames it into place.
 */
#include "audio_store.h"

#include "audio_synth.h"
#include "crypto.h"

#include <opusenc.h>

#include <stdexcept>

namespace orvo::standin {

namespace {

// Bump when the synthesis changes, so that old cached files are not served.
constexpr const char *kFormatVersion = "v1";

} // namespace

AudioStore::AudioStore(const Catalogue &catalogue, std::filesystem::path directory)
    : catalogue_(catalogue), directory_(std::move(directory))
{
    std::filesystem::create_directories(directory_);
}

std::optional<int> AudioStore::bitrateForQuality(const std::string &quality)
{
    if (quality == "low")
        return 96;
    if (quality == "medium")
        return 128;
    if (quality == "high")
        return 192;
    return std::nullopt;
}

std::shared_ptr<std::mutex> AudioStore::lockFor(const std::string &key)
{
    // Guards only the map and is released on return, so finding a lock never waits for an
    // encoding.
    std::lock_guard lock(locksMutex_);
    auto &entry = locks_[key];
    if (!entry)
        entry = std::make_shared<std::mutex>();
    return entry;
}

std::filesystem::path AudioStore::fileFor(const CatalogueTrack &track, int kbps)
{
    // Track 7 at 128 kbps becomes "v1-7-128.opus". Everything that tells two files apart has to be
    // in this name, as it is also the lock key.
    const std::string name = std::string(kFormatVersion) + "-" + std::to_string(track.id) + "-" +
                             std::to_string(kbps) + ".opus";
    const auto target = directory_ / name;
    const auto lock = lockFor(name);
    // A second request for the same file waits here and then finds it finished, while other files
    // can be encoded at the same time.
    std::lock_guard guard(*lock);
    if (!std::filesystem::exists(target))
        encode(track, kbps, target);
    return target;
}

void AudioStore::encode(const CatalogueTrack &track, int kbps, const std::filesystem::path &target)
{
    const auto pcm = AudioSynth::render(track.index, track.durationSec);
    // Written under a unique name and renamed, so that a reader (or another
    // stand-in sharing the folder) never sees half a file.
    const auto partial = target.string() + "." + crypto::randomHex(6) + ".part";

    OggOpusComments *comments = ope_comments_create();
    ope_comments_add(comments, "TITLE", track.title.c_str());
    ope_comments_add(comments, "ARTIST", catalogue_.artistOf(track).name.c_str());
    ope_comments_add(comments, "ALBUM", catalogue_.albumOf(track).title.c_str());
    ope_comments_add(comments, "ISRC", track.isrc.c_str());
    int error = OPE_OK;
    OggOpusEnc *encoder = ope_encoder_create_file(partial.c_str(), comments, AudioSynth::sampleRate,
                                                  AudioSynth::channels, 0, &error);
    // Freed before the check below, so that the failure path releases it too.
    ope_comments_destroy(comments);
    if (!encoder)
        throw std::runtime_error(std::string("cannot encode audio: ") + ope_strerror(error));
    // The encoder expects bits per second: 96 becomes 96000.
    ope_encoder_ctl(encoder, OPUS_SET_BITRATE(kbps * 1000));
    // Constant bitrate, so that each quality really streams at its rate.
    ope_encoder_ctl(encoder, OPUS_SET_VBR(0));
    ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(5));
    // The encoder counts samples per channel, whereas pcm holds the channels interleaved.
    const int frames = static_cast<int>(pcm.size() / AudioSynth::channels);
    error = ope_encoder_write_float(encoder, pcm.data(), frames);
    // Draining writes out the audio still buffered in the encoder; without it the end of the track
    // would be missing.
    if (error == OPE_OK)
        error = ope_encoder_drain(encoder);
    // Closes the file, which must happen before it is removed or renamed.
    ope_encoder_destroy(encoder);
    if (error != OPE_OK) {
        std::filesystem::remove(partial);
        throw std::runtime_error(std::string("cannot encode audio: ") + ope_strerror(error));
    }
    // The temporary file lies in the same folder, so this is a plain rename within one file
    // system.
    std::filesystem::rename(partial, target);
}

} // namespace orvo::standin
