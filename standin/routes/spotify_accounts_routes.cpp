/*
 * Plays the authorization-code flow of Spotify's accounts service for one configured client. The
 * authorize route checks the client and the redirect address, gets a code from context.spotifyAuth
 * and sends the browser back with it. The token route then identifies the client and has redeem
 * exchange that code for an access token. The client must send the redirect address in both steps,
 * and a public client also a code verifier in the second.
 */
#include "routes.h"

#include "crypto.h"
#include "http_support.h"
#include "server_context.h"
#include "text_util.h"

using nlohmann::json;

namespace orvo::standin {

namespace {

ApiError oauthError(int status, const std::string &error, const std::string &description)
{
    return ApiError(status, json{{"error", error}, {"error_description", description}});
}

// Redirects go back to the local machine only: the client's loopback
// listener or a web origin on this host.
bool isLoopbackRedirect(const std::string &uri)
{
    // The prefix has to be followed by a port, path, query or nothing: localhost:8080 and
    // localhost/cb pass, while localhost.test fails on the dot. An https address matches no
    // prefix.
    for (const char *prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string p = prefix;
        if (uri.rfind(p, 0) == 0 && (uri.size() == p.size() || uri[p.size()] == ':' ||
                                     uri[p.size()] == '/' || uri[p.size()] == '?'))
            return true;
    }
    return false;
}

std::string withQuery(const std::string &uri, const std::string &query)
{
    // An address that already has a query gets a further parameter: cb?x=1 with code=abc becomes
    // cb?x=1&code=abc. Values must arrive encoded.
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + query;
}

// The client of the token request: Basic credentials (checked against the
// configured secret), or a public PKCE client naming itself in the form.
std::string authenticatedClient(const httplib::Request &req,
                                const std::map<std::string, std::string> &form,
                                const Options &options)
{
    const std::string header = req.get_header_value("Authorization");
    // A Basic header decides alone; if its credentials fail, the form is not tried.
    if (header.rfind("Basic ", 0) == 0) {
        const auto decoded = crypto::base64Decode(header.substr(6));
        // Text that does not decode gives npos, so the next test throws before decoded is
        // dereferenced. Splitting at the first colon lets the secret contain colons: id:a:b has
        // the secret a:b.
        const auto colon = decoded ? decoded->find(':') : std::string::npos;
        if (colon == std::string::npos || decoded->substr(0, colon) != options.spotifyClientId ||
            !crypto::equalConstantTime(decoded->substr(colon + 1), options.spotifyClientSecret))
            throw oauthError(401, "invalid_client", "Invalid client");
        return options.spotifyClientId;
    }
    auto clientId = form.find("client_id");
    // Only the presence of the verifier is tested here; its value goes to redeem.
    if (clientId == form.end() || clientId->second != options.spotifyClientId ||
        form.count("code_verifier") == 0)
        throw oauthError(401, "invalid_client", "Invalid client");
    return clientId->second;
}

} // namespace

void registerSpotifyAccountsRoutes(httplib::Server &server, ServerContext &context)
{
    // The demo user approves at once: the browser is sent straight back with
    // a code (and the state it brought).
    server.Get("/spotify-accounts/authorize",
               [&context](const httplib::Request &req, httplib::Response &res) {
                   const std::string clientId = requiredParam(req, "client_id");
                   if (clientId != context.options.spotifyClientId)
                       throw oauthError(400, "invalid_client", "Invalid client");
                   const std::string redirectUri = requiredParam(req, "redirect_uri");
                   // Errors up to this point are answered directly. Later ones travel in the
                   // redirect, which needs an address that has passed this test.
                   if (!isLoopbackRedirect(redirectUri))
                       throw oauthError(400, "invalid_request", "Invalid redirect URI");
                   std::string back;
                   const std::string method = req.get_param_value("code_challenge_method");
                   // An empty challenge means no PKCE and still gets a code. With a challenge the
                   // method has to be S256; leaving it out is refused too.
                   const std::string challenge = req.get_param_value("code_challenge");
                   if (req.get_param_value("response_type") != "code") {
                       back = "error=unsupported_response_type";
                   } else if (!challenge.empty() && method != "S256") {
                       back = "error=invalid_request";
                   } else {
                       const std::string code = context.spotifyAuth.issueCode(
                           clientId, redirectUri, req.get_param_value("scope"), challenge);
                       back = "code=" + code;
                   }
                   // The state goes back with errors as well. It was decoded on arrival, so it is
                   // encoded again; otherwise an & in it would start a new parameter.
                   if (req.has_param("state"))
                       back += "&state=" + text::percentEncode(req.get_param_value("state"));
                   res.set_header("Cache-Control", kNoStore);
                   res.set_redirect(withQuery(redirectUri, back), 302);
               });

    server.Post("/spotify-accounts/api/token", [&context](const httplib::Request &req,
                                                          httplib::Response &res) {
        const auto form = text::parseForm(req.body);
        // Comes before the field checks, so a wrong client gets 401 whatever else the form lacks.
        const std::string clientId = authenticatedClient(req, form, context.options);
        auto field = [&form](const std::string &name) {
            auto it = form.find(name);
            return it == form.end() ? std::string() : it->second;
        };
        if (field("grant_type") != "authorization_code")
            throw oauthError(400, "unsupported_grant_type",
                             "grant_type must be authorization_code");
        if (field("code").empty() || field("redirect_uri").empty())
            throw oauthError(400, "invalid_request", "code and redirect_uri are required");
        // No value means that no verifier was sent, which redeem can tell apart from one sent
        // empty.
        std::optional<std::string> verifier;
        if (form.count("code_verifier"))
            verifier = field("code_verifier");
        // The grant is used without a test, so a failed exchange has to leave redeem as an
        // exception.
        const auto grant =
            context.spotifyAuth.redeem(field("code"), clientId, field("redirect_uri"), verifier);
        sendJson(res, 200,
                 {{"access_token", grant.accessToken},
                  {"token_type", "Bearer"},
                  {"expires_in", grant.expiresIn},
                  {"scope", grant.scope}},
                 kNoStore);
    });
}

} // namespace orvo::standin
