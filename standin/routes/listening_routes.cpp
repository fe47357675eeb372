/*
 * Stores and returns listening history, and builds two kinds of track list from the catalogue:
 * recommendations and artist radio. Both lists go through a Picker, which is offered track indexes
 * in order of preference and accepts them until the limit is reached, so the order of the calls
 * decides the ranking. Recommendations depend on the account's history; radio only checks the
 * account and chooses by artist name and a call counter.
 */
#include "routes.h"

#include "http_support.h"
#include "server_context.h"
#include "text_util.h"
#include "track_record.h"
#include "unified_shapes.h"

#include <algorithm>
#include <atomic>
#include <set>

using nlohmann::json;

namespace orvo::standin {

namespace {

// Adds catalogue tracks to a list once each, up to a limit.
class Picker {
public:
    Picker(const ServerContext &context, size_t limit, std::set<int> excluded)
        : context_(context), limit_(limit), excluded_(std::move(excluded))
    {
    }
    void add(int index)
    {
        // The insert comes last because it also records the track, so an index refused by the
        // limit or the exclusion is not marked as seen. For a repeat, second is false; callers can
        // therefore offer broad, overlapping lists without filtering them.
        if (picked_.size() < limit_ && !excluded_.count(index) && seen_.insert(index).second)
            picked_.push_back(index);
    }
    void addArtist(int artistIndex, size_t rotation)
    {
        std::vector<int> own;
        for (int albumIndex :
             context_.catalogue.artists()[static_cast<size_t>(artistIndex)].albumIndexes)
            for (int index :
                 context_.catalogue.albums()[static_cast<size_t>(albumIndex)].trackIndexes)
                own.push_back(index);
        // Starts at the rotation and wraps round: with 5 tracks and a rotation of 7 the positions
        // are 2, 3, 4, 0, 1. Without tracks the loop does not run, so there is no modulo by zero.
        for (size_t i = 0; i < own.size(); ++i)
            add(own[(i + rotation) % own.size()]);
    }
    json result(const std::string &origin) const
    {
        json out = json::array();
        for (int index : picked_)
            out.push_back(unified::track(context_.catalogue,
                                         context_.catalogue.tracks()[static_cast<size_t>(index)],
                                         origin));
        return out;
    }

private:
    const ServerContext &context_;
    size_t limit_;
    std::set<int> excluded_;
    std::set<int> seen_;
    // Catalogue indexes in the order they were accepted, which is the order of the answer.
    std::vector<int> picked_;
};

} // namespace

void registerListeningRoutes(httplib::Server &server, ServerContext &context)
{
    server.Get("/api/history", [&context](const httplib::Request &req, httplib::Response &res) {
        const auto account = context.requireAccount(req);
        const int limit = intParam(req, "limit", 50, 1, 500);
        sendJson(res, 200, context.library.recentListens(account, static_cast<size_t>(limit)),
                 kNoStore);
    });

    server.Post("/api/history", [&context](const httplib::Request &req, httplib::Response &res) {
        const auto account = context.requireAccount(req);
        json entry = trackRecord(parseJsonBody(req));
        context.library.addListen(account, entry);
        context.stateFile.save();
        sendJson(res, 201, entry, kNoStore);
    });

    // Other tracks by the artists listened to lately, then a mix of the
    // catalogue; nothing played among the last twenty listens.
    server.Get(
        "/api/recommendations", [&context](const httplib::Request &req, httplib::Response &res) {
            const auto account = context.requireAccount(req);
            const int limit = intParam(req, "limit", 20, 1, 100);
            const auto listened = context.library.listenedTrackIds(account);
            std::set<int> recent;
            std::vector<int> artists;
            for (size_t i = 0; i < listened.size(); ++i) {
                const auto *track = context.catalogue.trackByProgramId(listened[i]);
                if (!track)
                    continue;
                // i counts positions in the listening list, ids unknown to the catalogue included:
                // with three of those among the first twenty, at most 17 tracks are excluded.
                // Later positions still contribute their artist.
                if (i < 20)
                    recent.insert(track->index);
                // An artist is added at the first appearance only, which sets the order in which
                // addArtist fills the picker.
                if (std::find(artists.begin(), artists.end(), track->artistIndex) == artists.end())
                    artists.push_back(track->artistIndex);
            }
            Picker picker(context, static_cast<size_t>(limit), recent);
            for (int artist : artists)
                picker.addArtist(artist, 0);
            for (int index : context.catalogue.interleavedTrackIndexes())
                picker.add(index);
            sendJson(res, 200, picker.result(requestOrigin(req)), kNoStore);
        });

    // The artist's own tracks first (starting further on at each call, so
    // that repeated radio brings new tracks), then artists of the same
    // genre, then the rest.
    server.Get("/api/context_radio",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   context.requireAccount(req);
                   const std::string name = requiredParam(req, "artist_name");
                   const int limit = intParam(req, "limit", 15, 1, 100);
                   // Atomic because httplib handles requests on several threads. The count is
                   // shared by all accounts and artists, and starts again at 0 with the process.
                   static std::atomic<size_t> calls{0};
                   const size_t rotation = calls++;
                   const auto &artists = context.catalogue.artists();
                   int seed = -1;
                   for (size_t i = 0; i < artists.size() && seed < 0; ++i)
                       if (text::fold(artists[i].name) == text::fold(name))
                           seed = static_cast<int>(i);
                   // Runs only if no name was equal after folding, so "ann" finds the artist of
                   // that name even when "joanna" comes earlier in the catalogue. If this finds
                   // nothing either, seed stays -1 and the answer comes from the mix alone.
                   for (size_t i = 0; i < artists.size() && seed < 0 && !name.empty(); ++i)
                       if (text::containsFolded(artists[i].name, name))
                           seed = static_cast<int>(i);
                   Picker picker(context, static_cast<size_t>(limit), {});
                   if (seed >= 0) {
                       picker.addArtist(seed, rotation);
                       for (size_t i = 0; i < artists.size(); ++i)
                           if (static_cast<int>(i) != seed &&
                               artists[i].genre == artists[static_cast<size_t>(seed)].genre)
                               picker.addArtist(static_cast<int>(i), rotation);
                   }
                   const auto mix = context.catalogue.interleavedTrackIndexes();
                   // The mix is rotated too, so radio for an unknown artist also starts at another
                   // place on the next call.
                   for (size_t i = 0; i < mix.size(); ++i)
                       picker.add(mix[(i + rotation) % mix.size()]);
                   sendJson(res, 200, picker.result(requestOrigin(req)), kNoStore);
               });
}

} // namespace orvo::standin
