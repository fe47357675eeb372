/*
 * Answers catalogue searches, cover pictures, the latest-release notice and the installer
 * downloads that notice points to. Search requires an account; the other three routes do not. A
 * search folds the query, splits it into words and collects the tracks, albums and artists whose
 * text holds all of them. The release answer builds its addresses on the request's own origin, and
 * the pattern of the download route has to accept the file names built there.
 */
#include "routes.h"

#include "http_support.h"
#include "server_context.h"
#include "text_util.h"
#include "unified_shapes.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using nlohmann::json;

namespace orvo::standin {

namespace {

// Folds before splitting, because matchesAll folds only its haystack and expects needles in folded
// form. A blank query gives an empty list.
std::vector<std::string> words(const std::string &query)
{
    std::vector<std::string> out;
    std::istringstream stream(text::fold(query));
    for (std::string word; stream >> word;)
        out.push_back(word);
    return out;
}

// Looks for substrings in any order, not whole words: the needle "lov" is found in "glove". With
// no needles it returns true, so a caller must deal with an empty query first, as search does.
bool matchesAll(const std::vector<std::string> &needles, const std::string &haystack)
{
    const std::string folded = text::fold(haystack);
    for (const auto &needle : needles)
        if (folded.find(needle) == std::string::npos)
            return false;
    return true;
}

json search(const ServerContext &context, const std::string &query, size_t limit,
            const std::string &origin)
{
    const auto needles = words(query);
    json tracks = json::array();
    json albums = json::array();
    json artists = json::array();
    if (needles.empty())
        return {{"tracks", tracks}, {"albums", albums}, {"artists", artists}};
    const auto &catalogue = context.catalogue;
    for (const auto &track : catalogue.tracks()) {
        // Joining the fields lets the query mix title and artist words. The spaces keep a needle,
        // which holds no whitespace, from matching across two fields.
        const std::string haystack = track.title + " " + catalogue.artistOf(track).name + " " +
                                     catalogue.albumOf(track).title;
        // The limit holds for each list separately, so a limit of 25 can bring 75 entries in all.
        // Testing the size first skips the text comparison once the list is full.
        if (tracks.size() < limit && matchesAll(needles, haystack))
            tracks.push_back(unified::track(catalogue, track, origin));
    }
    for (const auto &album : catalogue.albums()) {
        const auto &artist = catalogue.artists()[static_cast<size_t>(album.artistIndex)];
        if (albums.size() < limit && matchesAll(needles, album.title + " " + artist.name))
            albums.push_back(unified::album(catalogue, album, origin));
    }
    for (const auto &artist : catalogue.artists())
        if (artists.size() < limit && matchesAll(needles, artist.name))
            artists.push_back(unified::artist(artist, origin));
    return {{"tracks", tracks}, {"albums", albums}, {"artists", artists}};
}

} // namespace

void registerCatalogueRoutes(httplib::Server &server, ServerContext &context)
{
    server.Get("/api/search", [&context](const httplib::Request &req, httplib::Response &res) {
        context.requireAccount(req);
        const std::string query = requiredParam(req, "q");
        const int limit = intParam(req, "limit", 25, 1, 100);
        sendJson(res, 200, search(context, query, static_cast<size_t>(limit), requestOrigin(req)),
                 kCatalogueCache);
    });

    // Nine digits reach at most 999999999, which fits a 32-bit int; a tenth digit in the pattern
    // could make std::stoi throw.
    server.Get(R"(/covers/([a-z]+)/(\d{1,9})/(\d{1,4})\.png)",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   const auto picture = context.covers.png(
                       req.matches[1], std::stoi(req.matches[2]), std::stoi(req.matches[3]));
                   if (!picture)
                       throw ApiError(404, "No such picture");
                   res.set_header("Cache-Control", kStaticCache);
                   res.set_content(*picture, "image/png");
               });

    server.Get(
        "/api/releases/latest", [&context](const httplib::Request &req, httplib::Response &res) {
            const std::string version = context.options.releaseVersion;
            const std::string downloads = requestOrigin(req) + "/downloads/";
            const std::string encoded = text::percentEncode(version);
            sendJson(res, 200,
                     {{"version", version},
                      {"release_notes",
                       "Orvo " + version + "\n- Smoother playback\n- Lyrics follow the music"},
                      {"urls",
                       {{"windows", downloads + "orvo-setup-" + encoded + ".exe"},
                        {"linux", downloads + "orvo-" + encoded + "-linux.tar.gz"},
                        {"android", nullptr}}}},
                     kCatalogueCache);
        });

    // The release's installers: the file given with --installer for Windows,
    // else placeholders that are not programs and fail any signature check.
    // --installer-cut-at breaks the transfer off after that many bytes while
    // announcing the whole length, as a dropped connection does.
    server.Get(
        R"(/downloads/(orvo-setup-[A-Za-z0-9.+-]+\.exe|orvo-[A-Za-z0-9.+-]+-linux\.tar\.gz))",
        [&context](const httplib::Request &req, httplib::Response &res) {
            const std::string name = req.matches[1].str();
            std::string body;
            if (!context.options.installerFile.empty() && name.rfind("orvo-setup-", 0) == 0) {
                std::ifstream file(context.options.installerFile, std::ios::binary);
                if (!file)
                    throw ApiError(500, "The installer file cannot be read");
                body.assign(std::istreambuf_iterator<char>(file), {});
            } else {
                body = "Orvo stand-in placeholder: " + name + "\n";
                body.resize(64 * 1024, '\0');
            }
            res.set_header("Cache-Control", kNoStore);
            const long long cutAt = context.options.installerCutAt;
            // A negative cut, or one at or past the end, sends the whole body. 0 counts as a cut
            // and sends none of it.
            if (cutAt < 0 || cutAt >= static_cast<long long>(body.size())) {
                res.set_content(body, "application/octet-stream");
                return;
            }
            // The provider runs after this handler has returned, so it shares ownership of the
            // bytes instead of referring to the local body.
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(
                shared->size(), "application/octet-stream",
                [shared, cutAt](size_t offset, size_t length, httplib::DataSink &sink) {
                    // With 65536 bytes and a cut at 1000, calls below offset 1000 send at most
                    // what is left up to it. The call at offset 1000 returns false, which makes
                    // httplib end the transfer short of the announced length.
                    if (static_cast<long long>(offset) >= cutAt)
                        return false;
                    const size_t part =
                        std::min<size_t>(length, static_cast<size_t>(cutAt) - offset);
                    sink.write(shared->data() + offset, part);
                    return true;
                });
        });
}

} // namespace orvo::standin
