// A command run to its end from a benchmark, with what it cost: started with
// posix_spawn (no shell), collected with wait4, whose figures count the
// children it waited for too (the solver process of a command).
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Its wall time and processor time (user and system) in ms, its peak
// memory in KiB; false when it could not start or did not exit with 0.
inline bool runCommand(const std::vector<std::string> &words, double *wallMs, long *peakKib,
                       double *cpuMs = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    *wallMs = clock.nsecsElapsed() / 1e6;
    *peakKib = usage.ru_maxrss;
    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    if (cpuMs)
        *cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return true;
}
