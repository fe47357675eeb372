#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Runs orvo-standin as a child process on a free port and stops it again.
class StandinProcess {
public:
    explicit StandinProcess(std::vector<std::string> extraArgs);
    ~StandinProcess();
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    // 0 when the server did not start.
    int port() const { return port_; }
    // The lines it printed at start, the port line first.
    const std::vector<std::string> &banner() const { return banner_; }
    bool isRunning() const;
    void stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::vector<std::string> banner_;
};
