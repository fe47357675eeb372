/*
 * Reads and checks parts of HTTP requests and writes JSON answers for route handlers. Bad bodies
 * and query parameters end in an ApiError with status 400, while a missing bearer token is
 * returned as nullopt for the caller to judge.
 */
#include "http_support.h"

#include <charconv>

namespace orvo::standin {

void sendJson(httplib::Response &res, int status, const nlohmann::json &body,
              const char *cacheControl)
{
    res.status = status;
    // set_header adds a header beside an existing one, so the old value has to go first.
    res.headers.erase("Cache-Control");
    res.set_header("Cache-Control", cacheControl);
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

nlohmann::json parseJsonBody(const httplib::Request &req)
{
    if (req.body.empty())
        throw ApiError(400, "A JSON body is required");
    // With exceptions off, a syntax error yields a discarded value. Any valid JSON passes, even a
    // bare number, so callers must check the type.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded())
        throw ApiError(400, "The body is not valid JSON");
    return body;
}

std::string requestOrigin(const httplib::Request &req)
{
    const std::string host = req.get_header_value("Host");
    // The Host value is copied into addresses inside answers, so only host name, port and IPv6
    // bracket characters are let through.
    const bool plain =
        !host.empty() && host.size() < 256 &&
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]") == std::string::npos;
    if (plain)
        return "http://" + host;
    return "http://127.0.0.1:" + std::to_string(req.local_port);
}

std::string requiredParam(const httplib::Request &req, const std::string &name)
{
    if (!req.has_param(name))
        throw ApiError(400, "Missing query parameter: " + name);
    return req.get_param_value(name);
}

int intParam(const httplib::Request &req, const std::string &name, int fallback, int min, int max)
{
    if (!req.has_param(name))
        return fallback;
    const std::string text = req.get_param_value(name);
    int value = 0;
    const auto *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both limits are inclusive. The fallback above is returned without this check.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        throw ApiError(400, name + " must be a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max));
    return value;
}

std::optional<std::string> bearerToken(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    // The scheme is matched with its case, and "Bearer " with nothing after it counts as no token.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    return header.substr(scheme.size());
}

} // namespace orvo::standin
