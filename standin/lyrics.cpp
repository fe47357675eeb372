/*
 * Makes up lyrics for catalogue tracks and wraps them in search records with plain and
 * time-stamped text. record() gets its words from linesFor(), spreads them over the track's
 * duration and formats each time with timestamp(); search() calls record() for the tracks that
 * match. Nothing is random or stored, so a given track and catalogue produce the same text on
 * every call.
 */
#include "lyrics.h"

#include "text_util.h"

#include <cstdio>
#include <vector>

using nlohmann::json;

namespace orvo::standin {

namespace {

// linesFor() takes offsets modulo the size of the bank, so a bank may grow or shrink but must not
// be empty. Changing its size can also change which lines a track gets.
const std::vector<const char *> kEnglishLines = {
    "Streetlights hum a song I almost know",
    "Every window holds a different glow",
    "We were running on the last of the light",
    "Counting stations through the middle of the night",
    "Hold the line, the morning's on its way",
    "Say the word and I will stay",
    "Paper boats along the gutter stream",
    "Carry every half-remembered dream",
    "The radio is fading out of range",
    "But the chorus never seems to change",
    "Turn it up and let the static sing",
    "Let it fill the room with everything",
    "Footsteps echo on an empty stair",
    "I keep looking for you everywhere",
    "Maps are folded, coffee's getting cold",
    "Every story's worth the time it's told",
    "Underneath the overpass we wait",
    "For a signal or a change of fate",
    "Slow down, slow down, let the moment land",
    "Hold it softly in an open hand",
    "Glass and chrome and moss upon the stone",
    "Every road I take still leads me home",
    "Quiet voices in the other room",
    "Bring the evening in a little soon",
};

const std::vector<const char *> kFrenchLines = {
    "Le phare s'allume au bout de la nuit",  "La mer revient, la mer s'enfuit",
    "On a laissé nos noms dans le sable",    "Et nos promesses sur la table",
    "Les mouettes crient au-dessus du port", "Le vent du large souffle encore",
    "Une carte postale sans adresse",        "Des mots tout bleus, un peu de tendresse",
    "Le train de nuit traverse la plaine",   "Je compte les gares, je compte les peines",
    "Dimanche gris sur les quais déserts",   "On danse encore au bord de la mer",
};

// Returns seven lines: six consecutive ones from the bank, wrapping at its end, then the title
// twice as a hook. With the 24 English lines, index 4 starts at 20 and takes 20 to 23, then 0 and
// 1.
std::vector<std::string> linesFor(const Catalogue &catalogue, const CatalogueTrack &track)
{
    const bool french = catalogue.artistOf(track).name == "Les Marées Basses";
    const auto &bank = french ? kFrenchLines : kEnglishLines;
    const size_t start = static_cast<size_t>(track.index * 5) % bank.size();
    std::vector<std::string> lines;
    for (size_t i = 0; i < 6; ++i)
        lines.emplace_back(bank[(start + i) % bank.size()]);
    // The title comes back as the hook.
    lines.push_back(track.title + ", " + track.title);
    return lines;
}

// Formats minutes, seconds and hundredths: 20512 gives [03:25.12].
std::string timestamp(int centiseconds)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%02d:%02d.%02d]", centiseconds / 6000,
                  centiseconds / 100 % 60, centiseconds % 100);
    return buffer;
}

} // namespace

std::optional<json> Lyrics::record(const CatalogueTrack &track) const
{
    // No lyrics means no record at all, whereas an instrumental track gets a record whose two
    // lyrics fields stay null.
    if (track.lyrics == LyricsKind::none)
        return std::nullopt;
    const auto &artist = catalogue_.artistOf(track);
    json out = {{"id", 880000 + track.index},
                {"name", track.title},
                {"trackName", track.title},
                {"artistName", artist.name},
                {"albumName", catalogue_.albumOf(track).title},
                {"duration", static_cast<double>(track.durationSec)},
                {"instrumental", track.lyrics == LyricsKind::instrumental},
                {"plainLyrics", nullptr},
                {"syncedLyrics", nullptr}};
    if (track.lyrics == LyricsKind::instrumental)
        return out;

    const auto lines = linesFor(catalogue_, track);
    std::string plain;
    std::string synced = "[ar:" + artist.name + "]\n[ti:" + track.title + "]\n";
    // Lines spread evenly from two seconds in to three seconds before the end.
    const int first = 200;
    // The 500 is the two-second lead-in plus the three-second tail, in hundredths. For 180 seconds
    // and 7 lines the step is 17500 / 7 = 2500, so lines start at 2, 27, 52 seconds and so on up
    // to 152.
    const int step = (track.durationSec * 100 - 500) / static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        plain += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        synced += timestamp(first + step * static_cast<int>(i)) + " " + lines[i] + "\n";
    }
    // A stamp without text marks where the last line ends, at 177 seconds in the 180-second case.
    synced += timestamp(first + step * static_cast<int>(lines.size())) + "\n";
    out["plainLyrics"] = plain;
    // Tracks of any other kind reaching this point keep a null syncedLyrics beside their plain
    // text.
    if (track.lyrics == LyricsKind::synced)
        out["syncedLyrics"] = synced;
    return out;
}

json Lyrics::search(const std::string &trackName, const std::string &artistName) const
{
    json results = json::array();
    for (const auto &track : catalogue_.tracks()) {
        if (!text::containsFolded(track.title, trackName) ||
            !text::containsFolded(catalogue_.artistOf(track).name, artistName))
            continue;
        // Matching tracks without lyrics are left out of the results.
        if (auto found = record(track))
            results.push_back(*found);
    }
    return results;
}

} // namespace orvo::standin
