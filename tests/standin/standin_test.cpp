#include "standin_process.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <mpv/client.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

const std::string kClientId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
const std::string kClientSecret = "a1f21ceeaab95adb242958711c60b9f0";
const std::string kLoopback = "http://127.0.0.1:8080/callback";
// The same address as kLoopback, percent-encoded for a query string or form body (":" becomes %3A,
// "/" becomes %2F). The two must change together, because the redirect is compared with the plain
// form.
const std::string kLoopbackEncoded = "http%3A%2F%2F127.0.0.1%3A8080%2Fcallback";

std::string basicAuth(const std::string &id, const std::string &secret)
{
    // The helper returns a header name and value pair; just the value is kept, since callers build
    // the Authorization entry themselves.
    return httplib::make_basic_authentication_header(id, secret).second;
}

// A copy of the answer that outlives the client. Status 0 means that no HTTP answer arrived at
// all.
struct Reply {
    int status = 0;
    httplib::Headers headers;
    std::string body;
    // Parsing without exceptions: a body that is not JSON gives a discarded value, which callers
    // can test with is_discarded() or is_object().
    json data() const { return json::parse(body, nullptr, false); }
    std::string header(const std::string &key) const
    {
        // An absent header reads as an empty string, so a comparison with the expected value fails
        // without a separate check.
        auto it = headers.find(key);
        return it == headers.end() ? "" : it->second;
    }
};

// One stand-in for the whole suite, with its state and audio in a fresh
// temporary folder.
class StandinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test runs that go on at the same time out of each other's folders.
        folder_ = fs::temp_directory_path() / ("orvo-standin-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The folder has to exist by now, because the state file and the audio cache are placed
        // inside it.
        server_ = std::make_unique<StandinProcess>(serverArgs());
        ASSERT_NE(server_->port(), 0) << "the stand-in did not start";
        token_ = login("demo", "orvo-demo");
        ASSERT_FALSE(token_.empty());
    }
    static void TearDownTestSuite()
    {
        // Resetting the pointer stops the server and waits for its exit, so nothing writes to the
        // folder while it is being removed.
        server_.reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so leftovers in the temporary folder
        // cannot fail the suite.
        fs::remove_all(folder_, ignored);
    }

    // Kept as a function so that the restart test can launch a second server with exactly the same
    // state file and cache folder.
    static std::vector<std::string> serverArgs()
    {
        return {"--data",
                (folder_ / "state.json").string(),
                "--cache-dir",
                (folder_ / "audio").string(),
                "--release-version",
                "9.9.9"};
    }
    static std::string origin() { return "http://127.0.0.1:" + std::to_string(server_->port()); }

    // Opens a new client for the call, so no connection is shared between requests. A method other
    // than GET, POST or PUT is sent as DELETE, and neither GET nor DELETE carries the body.
    static Reply request(const std::string &method, const std::string &path,
                         const std::string &body = "", httplib::Headers headers = {},
                         const std::string &contentType = "application/json")
    {
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(60);
        auto send = [&] {
            if (method == "GET")
                return client.Get(path, headers);
            if (method == "POST")
                return client.Post(path, headers, body, contentType);
            if (method == "PUT")
                return client.Put(path, headers, body, contentType);
            return client.Delete(path, headers);
        };
        const auto result = send();
        // A transport error becomes a Reply with status 0, so the caller's status check fails
        // instead of an empty result being dereferenced.
        if (!result)
            return {};
        return {result->status, result->headers, result->body};
    }
    static httplib::Headers bearer(const std::string &token)
    {
        return {{"Authorization", "Bearer " + token}};
    }
    static Reply authed(const std::string &method, const std::string &path,
                        const std::string &body = "")
    {
        return request(method, path, body, bearer(token_));
    }
    // Returns the session token, or an empty string for any status but 200; tests use the empty
    // string as the sign of a refused sign-in.
    static std::string login(const std::string &user, const std::string &password)
    {
        const auto reply = request("POST", "/api/auth/login",
                                   json{{"username", user}, {"password", password}}.dump());
        return reply.status == 200 ? reply.data().value("token", "") : "";
    }

    // GoogleTest builds a new fixture object for each test, so what the suite shares has to be
    // static.
    static inline fs::path folder_;
    static inline std::unique_ptr<StandinProcess> server_;
    static inline std::string token_;
};

// contains() must come first: operator[] on a const json with a missing key is undefined
// behaviour. It also returns false when the value is not an object.
bool isString(const json &value, const char *key)
{
    return value.contains(key) && value[key].is_string();
}

// Each answer as the client's mappings read it.
TEST_F(StandinTest, EndpointsAnswerInTheShapesTheClientReads)
{
    struct Case {
        std::string name;
        std::string method;
        std::string path;
        std::string body;
        int status;
        // Gets the parsed body once the status has matched. An ASSERT inside it leaves just this
        // function, so the remaining cases still run.
        std::function<void(const json &)> check;
    };
    // The order matters around the history: the listen has to be posted before the cases that read
    // it back and that expect recommendations drawn from it. The other cases stand alone.
    const std::vector<Case> cases = {
        {"search", "GET", "/api/search?q=transit&limit=25", "", 200,
         [](const json &d) {
             // The limit of 25 is an upper bound; the catalogue has six matches for this word.
             ASSERT_EQ(d["tracks"].size(), 6u);
             const auto &t = d["tracks"][0];
             for (const char *key : {"id", "title", "artist_name", "artist_id", "album_id",
                                     "album_title", "cover_url", "isrc"})
                 EXPECT_TRUE(isString(t, key)) << key;
             // Search results carry the source as a prefix of the id, the same form the stream
             // endpoint takes.
             EXPECT_EQ(t["id"].get<std::string>().rfind("qobuz_", 0), 0u);
             EXPECT_TRUE(t["duration_ms"].is_number_integer());
             EXPECT_TRUE(isString(d["albums"][0], "release_date"));
             EXPECT_TRUE(d["albums"][0]["track_count"].is_number());
         }},
        {"search limit and artists", "GET", "/api/search?q=e&limit=3", "", 200,
         [](const json &d) {
             EXPECT_EQ(d["tracks"].size(), 3u);
             ASSERT_FALSE(d["artists"].empty());
             EXPECT_TRUE(isString(d["artists"][0], "cover_url"));
         }},
        {"qobuz album", "GET", "/api/qobuz/album/get?album_id=30201", "", 200,
         [](const json &d) {
             EXPECT_TRUE(d["id"].is_string());
             EXPECT_TRUE(isString(d["image"], "large"));
             EXPECT_EQ(d["tracks_count"], 6);
             const auto &item = d["tracks"]["items"][0];
             // In the Qobuz shape the album id is a string while the track ids inside it are
             // integers, so a client cannot read both the same way.
             EXPECT_TRUE(item["id"].is_number_integer());
             EXPECT_TRUE(isString(item["performer"], "name"));
             EXPECT_TRUE(isString(item, "isrc"));
             EXPECT_TRUE(item["duration"].is_number());
         }},
        {"qobuz album without a track count", "GET", "/api/qobuz/album/get?album_id=30205", "", 200,
         [](const json &d) {
             // The count is left out here on purpose of the case: a reader has to cope without the
             // field and can still count the five items.
             EXPECT_FALSE(d.contains("tracks_count"));
             EXPECT_EQ(d["tracks"]["items"].size(), 5u);
         }},
        {"deezer album the relay does not know", "GET", "/api/deezer/api/album/30206", "", 404,
         [](const json &d) { EXPECT_EQ(d["error"]["code"], 800); }},
        {"qobuz artist with albums and a string picture", "GET",
         "/api/qobuz/artist/get?artist_id=4102&extra=albums&limit=50", "", 200,
         [](const json &d) {
             // Artist pictures come in two forms: a plain string in picture with a null image, as
             // here, or an image object with sizes, as in the next artist case.
             EXPECT_TRUE(d["picture"].is_string());
             EXPECT_TRUE(d["image"].is_null());
             EXPECT_EQ(d["albums"]["items"].size(), 2u);
         }},
        {"qobuz artist with an image object", "GET", "/api/qobuz/artist/get?artist_id=4101", "",
         200, [](const json &d) { EXPECT_TRUE(isString(d["image"], "large")); }},
        {"qobuz track", "GET", "/api/qobuz/track/get?track_id=700102", "", 200,
         [](const json &d) {
             EXPECT_EQ(d["title"], "Sodium Skyline");
             EXPECT_TRUE(isString(d["album"]["image"], "large"));
             EXPECT_TRUE(d["album"]["id"].is_string());
         }},
        {"qobuz playlist", "GET", "/api/qobuz/playlist/get?playlist_id=9001&extra=tracks", "", 200,
         [](const json &d) {
             EXPECT_TRUE(isString(d, "name"));
             EXPECT_GT(d["tracks"]["items"].size(), 10u);
         }},
        {"deezer album", "GET", "/api/deezer/api/album/30202", "", 200,
         [](const json &d) {
             EXPECT_TRUE(isString(d, "cover_xl"));
             EXPECT_EQ(d["nb_tracks"], 6);
             // Deezer ids are integers throughout this answer, unlike the string album id in the
             // Qobuz shape.
             EXPECT_TRUE(d["tracks"]["data"][0]["album"]["id"].is_number_integer());
             EXPECT_TRUE(isString(d, "release_date"));
         }},
        {"deezer artist", "GET", "/api/deezer/api/artist/9203", "", 200,
         [](const json &d) {
             EXPECT_TRUE(isString(d, "picture_xl"));
             EXPECT_EQ(d["name"], "Kestrel Avenue");
         }},
        // Deezer numbers artists apart from Qobuz: a Qobuz number sent to the
        // Deezer relay (or back) must not find the artist.
        {"deezer album names its deezer artist", "GET", "/api/deezer/api/album/30202", "", 200,
         [](const json &d) {
             EXPECT_EQ(d["artist"]["id"], 9202);
             EXPECT_EQ(d["tracks"]["data"][0]["artist"]["id"], 9202);
         }},
        {"qobuz artist number on the deezer relay", "GET", "/api/deezer/api/artist/4103", "", 404,
         [](const json &) {}},
        {"deezer playlist", "GET", "/api/deezer/api/playlist/908622001", "", 200,
         [](const json &d) {
             EXPECT_TRUE(isString(d, "title"));
             const auto &entry = d["tracks"]["data"][0];
             EXPECT_TRUE(isString(entry["album"], "cover_big"));
             // Playlist entries offer cover_big but no cover_large, so a reader that asks for the
             // latter alone would show no picture.
             EXPECT_FALSE(entry["album"].contains("cover_large"));
             EXPECT_TRUE(isString(entry["artist"], "name"));
         }},
        {"post a listen", "POST", "/api/history",
         R"({"track_id":"deezer_700107","isrc":null,"title":"Le phare","artist":"Les Marées Basses","cover_url":null,"duration_ms":21000})",
         201, [](const json &) {}},
        {"read history", "GET", "/api/history", "", 200,
         [](const json &d) {
             // The listen posted by the previous case has to be the first entry, which puts the
             // latest one at the front. Its null isrc must come back as null, not as an empty
             // string.
             ASSERT_FALSE(d.empty());
             EXPECT_EQ(d[0]["track_id"], "deezer_700107");
             EXPECT_TRUE(d[0]["isrc"].is_null());
             EXPECT_TRUE(d[0]["duration_ms"].is_number_integer());
         }},
        {"recommendations follow the history", "GET", "/api/recommendations?limit=20", "", 200,
         [](const json &d) {
             // One listen is enough to fill all 20 places: the played artist leads the list, and
             // the track just heard is left out of it.
             ASSERT_EQ(d.size(), 20u);
             EXPECT_EQ(d[0]["artist_name"], "Les Marées Basses");
             for (const auto &t : d)
                 EXPECT_NE(t["id"], "deezer_700107");
         }},
        {"context radio", "GET", "/api/context_radio?artist_name=Kestrel%20Avenue&limit=15", "",
         200,
         [](const json &d) {
             // The named artist comes first, and the list is still filled up to the limit of 15.
             ASSERT_EQ(d.size(), 15u);
             EXPECT_EQ(d[0]["artist_name"], "Kestrel Avenue");
             EXPECT_TRUE(d[0]["id"].is_string());
         }},
        {"playlists hold the liked playlist", "GET", "/api/playlists", "", 200,
         [](const json &d) {
             ASSERT_FALSE(d.empty());
             // The liked playlist bears its French name on the server, the name that
             // playlistDisplayName recognises and translates for display.
             EXPECT_EQ(d[0]["name"], "Titres likés");
             EXPECT_TRUE(d[0]["is_public"].is_boolean());
             EXPECT_TRUE(isString(d[0], "created_at"));
             EXPECT_TRUE(d[0]["track_count"].is_number_integer());
         }},
        {"latest release", "GET", "/api/releases/latest", "", 200,
         [](const json &d) {
             // The version is the one given on the command line in serverArgs(), so the two must
             // be changed together.
             EXPECT_EQ(d["version"], "9.9.9");
             EXPECT_TRUE(isString(d, "release_notes"));
             EXPECT_TRUE(isString(d["urls"], "windows"));
         }},
        {"synced lyrics", "GET",
         "/lrclib/api/search?track_name=Platform%20Nine&artist_name=Lumen%20Drift", "", 200,
         [](const json &d) {
             ASSERT_EQ(d.size(), 1u);
             // Synced lyrics are one string with a [mm:ss.xx] stamp per line; finding the
             // two-second stamp shows that the timing is there.
             EXPECT_NE(d[0]["syncedLyrics"].get<std::string>().find("[00:02.00]"),
                       std::string::npos);
             EXPECT_EQ(d[0]["instrumental"], false);
         }},
        {"instrumental", "GET", "/lrclib/api/search?track_name=Interlude&artist_name=Lumen%20Drift",
         "", 200, [](const json &d) { EXPECT_EQ(d[0]["instrumental"], true); }},
        {"plain lyrics only", "GET",
         "/lrclib/api/search?track_name=Dimanche%20gris&artist_name=Les%20Marees%20Basses", "", 200,
         [](const json &d) {
             // The query spells the artist without accents and still gets an entry. It has plain
             // text but a null syncedLyrics, so a reader must check for null before parsing
             // stamps.
             EXPECT_TRUE(d[0]["syncedLyrics"].is_null());
             EXPECT_TRUE(d[0]["plainLyrics"].is_string());
         }},
        {"no lyrics", "GET",
         "/lrclib/api/search?track_name=Dusk%20Again&artist_name=Kestrel%20Avenue", "", 200,
         [](const json &d) { EXPECT_TRUE(d.empty()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = authed(c.method, c.path, c.body);
        // A wrong status ends the whole test here, since the ASSERT stands in the test body and
        // the shape check would have nothing sensible to read.
        ASSERT_EQ(reply.status, c.status) << reply.body;
        const json data = reply.data();
        // Each case needs a JSON body, the 404 and 201 ones included.
        ASSERT_FALSE(data.is_discarded());
        c.check(data);
        // Answers are cacheable; errors never are.
        if (c.method == "GET" && c.status == 200 && c.path.rfind("/api/", 0) == 0) {
            // Answers that depend on the account must not be cached. The match is on the plural:
            // /api/playlists gives no-store, while /api/qobuz/playlist/get contains just
            // "playlist" and so expects max-age=60. The /lrclib/ paths are not checked at all.
            const bool userData = c.path.find("history") != std::string::npos ||
                                  c.path.find("playlists") != std::string::npos ||
                                  c.path.find("recommendations") != std::string::npos ||
                                  c.path.find("context_radio") != std::string::npos;
            EXPECT_EQ(reply.header("Cache-Control"), userData ? "no-store" : "max-age=60");
        }
    }
}

TEST_F(StandinTest, CoversAreServedAsPngWithoutToken)
{
    const auto search = authed("GET", "/api/search?q=moss").data();
    const std::string cover = search["albums"][0]["cover_url"];
    // The cover address is absolute and must point at this server. The origin is then cut off,
    // because request() takes a path.
    ASSERT_EQ(cover.rfind(origin(), 0), 0u);
    // Sent without an Authorization header, as an image loader would that knows nothing but the
    // address.
    const auto reply = request("GET", cover.substr(origin().size()));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "image/png");
    // The first eight bytes are the PNG signature, so the content is checked as well as the
    // declared type.
    EXPECT_EQ(reply.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(StandinTest, AccountsRegisterOnceAndSignInWithTheirPassword)
{
    const std::string body = R"({"username":"newcomer","password":"secret-pass"})";
    EXPECT_EQ(request("POST", "/api/auth/register", body).status, 201);
    // The same body a second time: the name is taken, so the answer is 409 and the first account
    // keeps its password, as the sign-in below shows.
    EXPECT_EQ(request("POST", "/api/auth/register", body).status, 409);
    EXPECT_FALSE(login("newcomer", "secret-pass").empty());
    EXPECT_TRUE(login("newcomer", "wrong-pass").empty());
    EXPECT_EQ(request("POST", "/api/auth/login", R"({"username":"demo","password":"nope"})").status,
              401);
    // A new account starts with the liked playlist already in place.
    const auto playlists =
        request("GET", "/api/playlists", "", bearer(login("newcomer", "secret-pass")));
    EXPECT_EQ(playlists.data()[0]["name"], "Titres likés");
}

TEST_F(StandinTest, RequestsWithoutAKnownTokenGet401)
{
    // Pairs of method and path that need a token. Several would be bad requests with the body
    // "{}", so a 401 for them also shows that the token is checked before the input.
    const std::vector<std::pair<std::string, std::string>> guarded = {
        {"GET", "/api/search?q=a"},
        {"GET", "/api/qobuz/album/get?album_id=30201"},
        {"GET", "/api/deezer/api/album/30202"},
        {"GET", "/api/stream?id=qobuz_700101&quality=low"},
        {"GET", "/api/history"},
        {"POST", "/api/history"},
        {"GET", "/api/recommendations"},
        {"GET", "/api/context_radio?artist_name=x"},
        {"GET", "/api/playlists"},
        {"POST", "/api/playlists"},
        {"DELETE", "/api/playlists/1"},
        {"PUT", "/api/playlists/1/tracks/reorder"},
    };
    for (const auto &[method, path] : guarded) {
        SCOPED_TRACE(method + " " + path);
        EXPECT_EQ(request(method, path, "{}").status, 401);
        const auto unknown = request(method, path, "{}", bearer("not-a-token"));
        EXPECT_EQ(unknown.status, 401);
        EXPECT_TRUE(unknown.data().contains("error"));
    }
    // The stream also takes its token from the query, and an unknown one there is refused just the
    // same.
    EXPECT_EQ(request("GET", "/api/stream?id=qobuz_700101&quality=low&token=bad").status, 401);
    // The release lookup is open, so it can be asked before anyone has signed in.
    EXPECT_EQ(request("GET", "/api/releases/latest").status, 200);
}

TEST_F(StandinTest, StreamAnswersRangesAndQualitiesDifferInBitrate)
{
    // Quality comes last so that each request below can simply append its value. The token is in
    // the address, which lets these calls go without a header.
    const std::string base = "/api/stream?id=qobuz_700101&token=" + token_ + "&quality=";
    const auto full = request("GET", base + "medium");
    ASSERT_EQ(full.status, 200);
    EXPECT_EQ(full.header("Accept-Ranges"), "bytes");
    EXPECT_EQ(full.header("Content-Length"), std::to_string(full.body.size()));
    EXPECT_EQ(full.body.substr(0, 4), "OggS");
    // OggS marks the container and OpusHead the codec header inside it, so together they tell an
    // Opus file from other Ogg content.
    EXPECT_NE(full.body.find("OpusHead"), std::string::npos);

    // Both ends of a byte range are included: 1000-1999 is 1000 bytes, which matches substr(1000,
    // 1000).
    const auto part = request("GET", base + "medium", "", {{"Range", "bytes=1000-1999"}});
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, full.body.substr(1000, 1000));
    EXPECT_EQ(part.header("Content-Range"), "bytes 1000-1999/" + std::to_string(full.body.size()));
    // A range with no start asks for the end of the file, here its last 10 bytes.
    const auto tail = request("GET", base + "medium", "", {{"Range", "bytes=-10"}});
    EXPECT_EQ(tail.body, full.body.substr(full.body.size() - 10));
    // A start beyond the end cannot be served, so the answer is 416 rather than an empty part.
    const auto past = request("GET", base + "medium", "", {{"Range", "bytes=99999999-"}});
    EXPECT_EQ(past.status, 416);

    // The header form of the token, as downloads send it, gives the same file.
    const auto viaHeader = authed("GET", "/api/stream?id=qobuz_700101&quality=medium");
    EXPECT_EQ(viaHeader.body, full.body);

    // 20-second track: the size says the bitrate (within container overhead).
    const double seconds = 20.0;
    for (const auto &[quality, kbps] : {std::pair{"low", 96}, {"medium", 128}, {"high", 192}}) {
        const auto reply = request("GET", base + quality);
        ASSERT_EQ(reply.status, 200) << quality;
        // Bytes times 8 over the length gives bits per second. At 128 kbps, 20 s make 320,000
        // bytes; the 10% margin allows 115.2 to 140.8 kbps. The bands for 96 and 192 end at 105.6
        // and start at 172.8, so two qualities cannot be taken for each other.
        const double measured = reply.body.size() * 8 / seconds / 1000;
        EXPECT_NEAR(measured, kbps, kbps * 0.1) << quality;
    }
    // The same track under another source prefix or its ISRC plays too.
    EXPECT_EQ(authed("GET", "/api/stream?id=deezer_700101&quality=medium").body, full.body);
    EXPECT_EQ(authed("GET", "/api/stream?id=spotify_FRORV2500001&quality=medium").body, full.body);
}

TEST_F(StandinTest, PlaylistOperationsKeepOrderAndRejectDuplicates)
{
    // Builds a full track record from an id alone. The null isrc and cover_url show that the
    // server accepts records without them.
    auto record = [](const std::string &id) {
        return json{{"track_id", id}, {"isrc", nullptr},      {"title", "T " + id},
                    {"artist", "A"},  {"cover_url", nullptr}, {"duration_ms", 1000}};
    };
    // Reduces a track list to its ids in the order of the answer, so that one comparison covers
    // both content and order.
    auto ids = [](const Reply &reply) {
        std::vector<std::string> out;
        for (const auto &t : reply.data())
            out.push_back(t["track_id"]);
        return out;
    };
    const auto created =
        authed("POST", "/api/playlists", R"({"name":"Mix","description":null,"is_public":true})");
    ASSERT_EQ(created.status, 201);
    // The id is a JSON number and has to be turned into text to become part of the path.
    const std::string path =
        "/api/playlists/" + std::to_string(created.data()["id"].get<long long>());

    EXPECT_EQ(authed("POST", path + "/tracks", record("a").dump()).status, 201);
    EXPECT_EQ(authed("POST", path + "/tracks/batch",
                     json::array({record("b"), record("c"), record("d")}).dump())
                  .status,
              201);
    EXPECT_EQ(ids(authed("GET", path + "/tracks")), (std::vector<std::string>{"a", "b", "c", "d"}));

    EXPECT_EQ(authed("POST", path + "/tracks", record("b").dump()).status, 409);
    // The batch starts with a new track, e, and ends with a, which is already in the playlist. The
    // whole batch has to be refused.
    EXPECT_EQ(authed("POST", path + "/tracks/batch", json::array({record("e"), record("a")}).dump())
                  .status,
              409);
    // Here f is new to the playlist but appears twice in the batch itself, which counts as a
    // duplicate too.
    EXPECT_EQ(authed("POST", path + "/tracks/batch", json::array({record("f"), record("f")}).dump())
                  .status,
              409);
    // The list is unchanged after three refusals. Neither e nor f is in it, so a refused batch
    // leaves nothing behind.
    EXPECT_EQ(ids(authed("GET", path + "/tracks")), (std::vector<std::string>{"a", "b", "c", "d"}));

    EXPECT_EQ(authed("PUT", path + "/tracks/reorder", R"({"track_ids":["d","a","c","b"]})").status,
              200);
    // A new order has to name all the tracks; two ids out of four give 400.
    EXPECT_EQ(authed("PUT", path + "/tracks/reorder", R"({"track_ids":["d","a"]})").status, 400);
    EXPECT_EQ(authed("DELETE", path + "/tracks/a").status, 200);
    EXPECT_EQ(authed("DELETE", path + "/tracks/a").status, 404);
    // The accepted order d, a, c, b without a leaves d, c, b. It also shows that the refused
    // reorder changed nothing.
    EXPECT_EQ(ids(authed("GET", path + "/tracks")), (std::vector<std::string>{"d", "c", "b"}));

    const auto renamed =
        authed("PUT", path, R"({"name":"Renamed","description":"x","is_public":false})");
    EXPECT_EQ(renamed.data()["name"], "Renamed");
    // The count follows the deletion: four tracks were added and one was removed.
    EXPECT_EQ(renamed.data()["track_count"], 3);

    // Another account sees nothing of it.
    request("POST", "/api/auth/register", R"({"username":"outsider","password":"outsider-pass"})");
    const std::string other = login("outsider", "outsider-pass");
    ASSERT_FALSE(other.empty());
    // The answer is 404, as for a playlist that does not exist, so another account cannot tell
    // that the id is in use.
    EXPECT_EQ(request("GET", path + "/tracks", "", bearer(other)).status, 404);

    EXPECT_EQ(authed("DELETE", path).status, 200);
    EXPECT_EQ(authed("GET", path + "/tracks").status, 404);
}

TEST_F(StandinTest, SpotifyAuthorisesAndPagesPlaylistItems)
{
    const std::string authorize = "/spotify-accounts/authorize?client_id=" + kClientId +
                                  "&response_type=code&redirect_uri=" + kLoopbackEncoded +
                                  "&scope=a+b&state=s1";
    // Cuts the code out of the redirect address. For "...?code=abc&state=s1" start lands on the a,
    // five characters past "code=", and the length runs up to the next "&", giving "abc".
    auto codeFrom = [&](const Reply &reply) {
        const std::string location = reply.header("Location");
        EXPECT_EQ(location.rfind(kLoopback + "?code=", 0), 0u) << location;
        const auto start = location.find("code=") + 5;
        return location.substr(start, location.find('&', start) - start);
    };
    // The client does not follow redirects unless told to, so the 302 and its Location header can
    // be read here. Nothing has to listen on the loopback address.
    const auto redirect = request("GET", authorize);
    ASSERT_EQ(redirect.status, 302);
    EXPECT_NE(redirect.header("Location").find("&state=s1"), std::string::npos);

    const std::string basic = basicAuth(kClientId, kClientSecret);
    // Trades a code for an access token with a form-encoded body. The client's credentials are
    // passed in so that the same call can be tried with a wrong secret.
    auto exchange = [&](const std::string &code, const std::string &auth) {
        return request("POST", "/spotify-accounts/api/token",
                       "grant_type=authorization_code&code=" + code +
                           "&redirect_uri=" + kLoopbackEncoded,
                       {{"Authorization", auth}}, "application/x-www-form-urlencoded");
    };
    const std::string code = codeFrom(redirect);
    // The right client id with a secret of the right length but the wrong content, so just the
    // secret can be the reason for the 401.
    const std::string wrongSecret = basicAuth(kClientId, std::string(32, '0'));
    EXPECT_EQ(exchange(code, wrongSecret).status, 401);
    // A client that fails to authenticate does not use up the code.
    const auto granted = exchange(code, basic);
    ASSERT_EQ(granted.status, 200) << granted.body;
    const std::string access = granted.data()["access_token"];
    EXPECT_EQ(exchange(code, basic).status, 400) << "a code works once";

    const auto api = [&](const std::string &path) {
        return request("GET", "/spotify-api" + path, "", bearer(access));
    };
    // The two token kinds are separate: a session of the app's own login opens nothing on the
    // Spotify side.
    EXPECT_EQ(request("GET", "/spotify-api/v1/me", "", bearer(token_)).status, 401);
    EXPECT_EQ(api("/v1/me").data()["id"], "orvo-listener");
    const auto playlists = api("/v1/me/playlists?limit=50").data()["items"];
    ASSERT_EQ(playlists.size(), 3u);
    // The three playlists include one owned by somebody else and one whose images are null instead
    // of an empty list, both of which a client has to handle.
    EXPECT_EQ(playlists[1]["owner"]["id"], "another-listener");
    EXPECT_TRUE(playlists[2]["images"].is_null());
    // With fields=name the whole answer is one member, so the comparison covers the entire object.
    EXPECT_EQ(api("/v1/playlists/0rvoRoadTripMix0000001?fields=name").data(),
              json({{"name", "Road Trip Mix"}}));

    // 130 entries: 100, then 30 through "next".
    std::string next =
        origin() + "/spotify-api/v1/playlists/0rvoRoadTripMix0000001/items?limit=100";
    std::vector<size_t> pages;
    size_t withoutIsrc = 0;
    while (!next.empty()) {
        // The "next" links are absolute and must lead back to this server; the origin is cut off
        // because request() takes a path.
        ASSERT_EQ(next.rfind(origin(), 0), 0u);
        const auto page = request("GET", next.substr(origin().size()), "", bearer(access)).data();
        pages.push_back(page["items"].size());
        // An entry may hold something other than an object as its item. Those are passed over, and
        // just the real tracks without an ISRC are counted.
        for (const auto &entry : page["items"])
            if (entry["item"].is_object() && !entry["item"]["external_ids"].contains("isrc"))
                ++withoutIsrc;
        // The last page has no string in "next"; the empty string then ends the loop.
        next = page["next"].is_string() ? page["next"].get<std::string>() : "";
    }
    EXPECT_EQ(pages, (std::vector<size_t>{100, 30}));
    EXPECT_EQ(withoutIsrc, 2u);
}

TEST_F(StandinTest, BadInputGets4xxWithAJsonBodyAndTheServerKeepsAnswering)
{
    // Method, path, body and expected status. The calls carry a valid token, so the status
    // reflects the input and not a missing sign-in. Malformed or missing values give 400,
    // well-formed ids that match nothing give 404. A blank playlist name counts as missing, and an
    // unregistered redirect address is answered with 400 instead of a redirect.
    const std::vector<std::tuple<std::string, std::string, std::string, int>> cases = {
        {"POST", "/api/auth/login", "{not json", 400},
        {"POST", "/api/auth/login", R"({"username":1,"password":"x"})", 400},
        {"POST", "/api/auth/register", R"({"username":"a","password":"short"})", 400},
        {"GET", "/api/search", "", 400},
        {"GET", "/api/search?q=a&limit=abc", "", 400},
        {"GET", "/api/qobuz/album/get", "", 400},
        {"GET", "/api/qobuz/album/get?album_id=999", "", 404},
        {"GET", "/api/qobuz/track/get?track_id=deezer_700101", "", 404},
        {"GET", "/api/deezer/api/artist/abc", "", 404},
        {"GET", "/api/stream?id=qobuz_700101", "", 400},
        {"GET", "/api/stream?id=qobuz_700101&quality=ultra", "", 400},
        {"GET", "/api/stream?id=qobuz_1&quality=low", "", 404},
        {"POST", "/api/history", R"({"track_id":42})", 400},
        {"POST", "/api/history", "[]", 400},
        {"GET", "/api/context_radio", "", 400},
        {"POST", "/api/playlists", R"({"description":"no name"})", 400},
        {"POST", "/api/playlists", R"({"name":"  "})", 400},
        {"PUT", "/api/playlists/999999", R"({"name":"x"})", 404},
        {"POST", "/api/playlists/1/tracks/batch", R"({"track_id":"x"})", 400},
        {"PUT", "/api/playlists/1/tracks/reorder", R"({"track_ids":"x"})", 400},
        {"GET", "/lrclib/api/search", "", 400},
        {"GET", "/spotify-accounts/authorize?client_id=wrong&redirect_uri=x", "", 400},
        {"GET",
         "/spotify-accounts/authorize?client_id=" + kClientId +
             "&response_type=code&redirect_uri=https%3A%2F%2Fevil.example%2F",
         "", 400},
        {"GET", "/api/nothing-here", "", 404},
    };
    for (const auto &[method, path, body, status] : cases) {
        SCOPED_TRACE(method + " " + path + " " + body);
        const auto reply = authed(method, path, body);
        EXPECT_EQ(reply.status, status) << reply.body;
        // An error has to be a JSON object too, so that a client can read it in the same way as a
        // normal answer.
        EXPECT_TRUE(reply.data().is_object()) << reply.body;
    }
    // The token endpoint wants client credentials rather than a session. Without them it answers
    // 401, although the grant type is wrong as well.
    EXPECT_EQ(request("POST", "/spotify-accounts/api/token", "grant_type=x", {},
                      "application/x-www-form-urlencoded")
                  .status,
              401);
    // None of the bad requests may have ended the process, and an ordinary request must still be
    // answered.
    EXPECT_TRUE(server_->isRunning());
    EXPECT_EQ(request("GET", "/api/releases/latest").status, 200);
}

TEST_F(StandinTest, StateSurvivesARestartWithTheSameDataFile)
{
    const auto created = authed("POST", "/api/playlists", R"({"name":"Kept"})");
    ASSERT_EQ(created.status, 201);
    // Started while the first server is still running. It reads the state file at once, so the
    // playlist must have been written by the time its creation was answered.
    StandinProcess second(serverArgs());
    ASSERT_NE(second.port(), 0);
    httplib::Client client("127.0.0.1", second.port());
    // The token was issued by the first server. A 200 from the second shows that sessions are kept
    // in the state file as well as playlists.
    const auto reply = client.Get("/api/playlists", bearer(token_));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    bool found = false;
    for (const auto &playlist : json::parse(reply->body))
        found = found || playlist["id"] == created.data()["id"];
    EXPECT_TRUE(found);
    const std::string state = (folder_ / "state.json").string();
    // Reads the file as raw text rather than as JSON, so the searches below cover it wherever a
    // value might be stored.
    std::ifstream in(state);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find(token_), std::string::npos) << "tokens are stored hashed";
    EXPECT_EQ(text.find("orvo-demo"), std::string::npos) << "passwords are stored hashed";
}

// The real player library opens a stream address and finds a playable Opus
// track of the catalogue's length.
TEST_F(StandinTest, LibmpvPlaysAStreamAddress)
{
    // mpv_create() returns null unless LC_NUMERIC is "C", so this has to come first.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *mpv = mpv_create();
    ASSERT_NE(mpv, nullptr);
    // Null outputs let the test run on a machine with no sound device or screen; the audio-display
    // option keeps cover art from being opened as a video track.
    mpv_set_option_string(mpv, "ao", "null");
    mpv_set_option_string(mpv, "vo", "null");
    mpv_set_option_string(mpv, "audio-display", "no");
    ASSERT_EQ(mpv_initialize(mpv), 0);
    // The player gets nothing but an address, so the token travels in the query.
    const std::string url = origin() + "/api/stream?id=qobuz_700103&quality=high&token=" + token_;
    const char *command[] = {"loadfile", url.c_str(), nullptr};
    ASSERT_EQ(mpv_command(mpv, command), 0);

    bool playing = false;
    bool failed = false;
    // loadfile returns before the file is open, so the outcome arrives as events. Each wait lasts
    // at most 0.1 s, which limits 300 rounds to about 30 s; a round that receives an event ends
    // sooner.
    for (int i = 0; i < 300 && !playing && !failed; ++i) {
        const mpv_event *event = mpv_wait_event(mpv, 0.1);
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART)
            playing = true;
        // An end of file before playback has begun means that the address could not be opened or
        // decoded.
        if (event->event_id == MPV_EVENT_END_FILE)
            failed = true;
    }
    ASSERT_TRUE(playing);
    char *codec = mpv_get_property_string(mpv, "audio-codec-name");
    double duration = 0;
    mpv_get_property(mpv, "duration", MPV_FORMAT_DOUBLE, &duration);
    EXPECT_STREQ(codec, "opus");
    EXPECT_NEAR(duration, 25.0, 0.5); // the third track lasts 25 s
    // The string belongs to libmpv's allocator, so it goes back through mpv_free() and not free().
    mpv_free(codec);
    mpv_terminate_destroy(mpv);
}

} // namespace
