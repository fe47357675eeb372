#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace orvo::standin {

// Cache directives: catalogue answers may be kept a little, user data never.
inline constexpr const char *kCatalogueCache = "max-age=60";
inline constexpr const char *kStaticCache = "public, max-age=86400";
inline constexpr const char *kNoStore = "no-store";

// A failure answered with a status and a JSON body. Route handlers throw it;
// the server's exception handler writes it.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string &message)
        : std::runtime_error(message), status_(status), body_({{"error", message}})
    {
    }
    ApiError(int status, const char *message) : ApiError(status, std::string(message)) {}
    ApiError(int status, nlohmann::json body)
        : std::runtime_error(body.dump()), status_(status), body_(std::move(body))
    {
    }
    int status() const { return status_; }
    const nlohmann::json &body() const { return body_; }

private:
    int status_;
    nlohmann::json body_;
};

void sendJson(httplib::Response &res, int status, const nlohmann::json &body,
              const char *cacheControl);
// The request body as JSON; a 400 for an empty or malformed body.
nlohmann::json parseJsonBody(const httplib::Request &req);
// "http://host:port" as the client addressed the stand-in, so that the
// addresses inside answers work from wherever the client stands.
std::string requestOrigin(const httplib::Request &req);
std::string requiredParam(const httplib::Request &req, const std::string &name);
int intParam(const httplib::Request &req, const std::string &name, int fallback, int min, int max);
std::optional<std::string> bearerToken(const httplib::Request &req);

} // namespace orvo::standin
