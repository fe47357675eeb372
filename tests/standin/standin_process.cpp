#include "standin_process.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

StandinProcess::StandinProcess(std::vector<std::string> extraArgs)
{
    // Port 0 lets the system pick a free port, which is then known only from the banner.
    std::vector<std::string> args = {ORVO_STANDIN_BINARY, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char *> argv;
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, read() reports end of file if the child exits early.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return;
    }

    // The banner ends with the state file line; wait for it at most 10 s.
    std::string pending;
    pollfd poller{out[0], POLLIN, 0};
    while (poll(&poller, 1, 10000) > 0) {
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        // One read may bring several lines or half of one; the unfinished rest stays in pending.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            banner_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        if (!banner_.empty() && banner_.back().rfind("state file:", 0) == 0)
            break;
    }
    close(out[0]);
    if (!banner_.empty()) {
        // The port follows the last colon, so a colon inside an address does no harm.
        const auto colon = banner_.front().rfind(':');
        if (colon != std::string::npos)
            port_ = std::atoi(banner_.front().c_str() + colon + 1);
    }
}

StandinProcess::~StandinProcess()
{
    stop();
}

bool StandinProcess::isRunning() const
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means the child has not changed state.
    return waitpid(pid_, &status, WNOHANG) == 0;
}

void StandinProcess::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}
