#include "options.h"
#include "server_context.h"
#include "standin_server.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace orvo::standin;

namespace {

std::filesystem::path audioDirectory(const Options &options)
{
    if (!options.cacheDir.empty())
        return options.cacheDir;
    // The user id in the name keeps users of a shared temp directory from colliding.
    return std::filesystem::temp_directory_path() /
           ("orvo-standin-audio-" + std::to_string(::getuid()));
}

} // namespace

int main(int argc, char **argv)
{
    std::string error;
    bool showHelp = false;
    const auto options =
        Options::parse(std::vector<std::string>(argv + 1, argv + argc), error, showHelp);
    if (!options) {
        std::cerr << "orvo-standin: " << error << "\n" << Options::usage();
        return 2;
    }
    if (showHelp) {
        std::cout << Options::usage();
        return 0;
    }

    // SIGINT and SIGTERM are taken by one waiting thread, which stops the
    // server cleanly; every other thread inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to run before any thread is started, or that thread could still take the signal with its
    // default action. sigwait() also needs the signals blocked in the thread that waits.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        ServerContext context(*options, audioDirectory(*options));
        // Stored state comes in first, then the demo account is ensured, so the loop over account
        // names covers loaded accounts and the demo one alike.
        context.stateFile.load();
        context.accounts.ensureAccount(options->demoUser, options->demoPassword);
        for (const auto &account : context.accounts.accountNames())
            context.library.ensureLikedPlaylist(account);
        context.stateFile.save();

        StandinServer server(context);
        // With port 0 the system chooses, so the origin below is built from the returned port and
        // not from the option.
        const int port = server.bind(options->port);
        if (port < 0) {
            std::cerr << "orvo-standin: cannot listen on 127.0.0.1:" << options->port << std::endl;
            return 1;
        }
        const std::string origin = "http://127.0.0.1:" + std::to_string(port);
        std::cout << "orvo-standin listening on " << origin << "\n"
                  << "demo account: " << options->demoUser << " / " << options->demoPassword << "\n"
                  << "spotify client id: " << options->spotifyClientId << "\n"
                  << "spotify client secret: " << options->spotifyClientSecret << "\n"
                  << "lrclib origin: " << origin << "/lrclib\n"
                  << "spotify accounts origin: " << origin << "/spotify-accounts\n"
                  << "spotify api origin: " << origin << "/spotify-api\n"
                  << "audio cache: " << context.audio.directory().string() << "\n"
                  << "state file: "
                  << (options->dataFile.empty() ? "(memory only)" : options->dataFile) << std::endl;

        // The thread holds a reference to server, so it must be joined before server goes out of
        // scope.
        std::thread signalWaiter([&server, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.stop();
        });
        const bool served = server.listen();
        if (signalWaiter.joinable()) {
            // listen() also returns when stop() came from elsewhere; wake the
            // waiter so that it can end.
            pthread_kill(signalWaiter.native_handle(), SIGTERM);
            signalWaiter.join();
        }
        // Saved after serving has ended, to include changes made during the run.
        context.stateFile.save();
        return served ? 0 : 1;
    } catch (const std::exception &failure) {
        std::cerr << "orvo-standin: " << failure.what() << std::endl;
        return 1;
    }
}
