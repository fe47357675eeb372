#include "routes.h"

#include "http_support.h"
#include "server_context.h"

#include <fstream>
#include <sstream>

namespace orvo::standin {

namespace {

// Answers one byte range with 206 and its slice, a range past the end with
// 416, and several ranges with the whole file (which HTTP allows). The
// request's ranges are taken from it first (see below).
void serveBytes(const httplib::Ranges &ranges, httplib::Response &res, const std::string &audio)
{
    const auto size = static_cast<ssize_t>(audio.size());
    res.set_header("Accept-Ranges", "bytes");
    res.set_header("Cache-Control", kStaticCache);
    if (ranges.size() != 1) {
        res.status = 200;
        res.set_content(audio, "audio/ogg");
        return;
    }
    auto [first, last] = ranges.front();
    if (first < 0) { // a suffix: the last "last" bytes
        first = last > 0 ? std::max<ssize_t>(0, size - last) : size;
        last = size - 1;
    }
    if (first >= size) {
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        throw ApiError(416, "Range not satisfiable");
    }
    if (last < 0 || last >= size)
        last = size - 1;
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                        "/" + std::to_string(size));
    res.set_content(audio.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)),
                    "audio/ogg");
}

} // namespace

void registerStreamRoutes(httplib::Server &server, ServerContext &context)
{
    // The audio engine opens this address with the token in the query; the
    // download queue sends it as a bearer header instead.
    server.Get("/api/stream", [&context](const httplib::Request &req, httplib::Response &res) {
        // Ranges are answered here; taken out of the request, they are not
        // applied a second time, nor to an error body, by the HTTP layer.
        auto &request = const_cast<httplib::Request &>(req);
        const httplib::Ranges ranges = std::move(request.ranges);
        request.ranges.clear();
        context.requireAccount(req, true);
        const std::string id = requiredParam(req, "id");
        const std::string quality = requiredParam(req, "quality");
        const auto kbps = AudioStore::bitrateForQuality(quality);
        if (!kbps)
            throw ApiError(400, "quality must be low, medium or high");
        const auto *track = context.catalogue.trackByProgramId(id);
        if (!track)
            throw ApiError(404, "Unknown track: " + id);

        std::ifstream in(context.audio.fileFor(*track, *kbps), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (!in)
            throw ApiError(500, "Audio file unreadable");
        serveBytes(ranges, res, bytes.str());
    });
}

} // namespace orvo::standin
