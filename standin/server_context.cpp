/*
 * Builds the state that the routes share and resolves a request's token to its account.
 */
#include "server_context.h"

#include "http_support.h"

namespace orvo::standin {

// Members are built in the header's order, not this list's: catalogue, accounts and library must
// stay declared before the members that receive them.
ServerContext::ServerContext(Options opts, std::filesystem::path audioDirectory)
    : options(std::move(opts)), audio(catalogue, std::move(audioDirectory)), lyrics(catalogue),
      stateFile(options.dataFile, accounts, library), spotify(catalogue)
{
}

std::string ServerContext::requireAccount(const httplib::Request &req, bool allowQueryToken) const
{
    std::optional<std::string> token = bearerToken(req);
    // The query is read only when there is no bearer token, so an unknown bearer token is not
    // rescued by a good query token.
    if (!token && allowQueryToken && req.has_param("token"))
        token = req.get_param_value("token");
    if (token)
        if (auto account = accounts.accountForToken(*token))
            return *account;
    throw ApiError(401, "Unauthorized: missing or unknown token");
}

} // namespace orvo::standin
