// Starts a start-up benchmark and prints how long it took from the process's
// creation to its first paint, and its peak memory:
//   bench_launch PROGRAM [ARGS...]  ->  "startup_us N peak_rss_kib M cpu_us C"
// The clock is read right before posix_spawn, and the program prints the same
// clock (CLOCK_MONOTONIC) once its window is painted, so no shell, pipe set-up
// or process teardown is in the figure. The processor time (user and system,
// up to the program's exit) tells how much of a slow figure was waiting for
// a processor on a busy machine.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    pid_t child = 0;
    const long long started = monotonicNs();
    const int spawned = posix_spawn(&child, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[1], std::strerror(spawned));
        return 1;
    }

    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", argv[1], status);
        return 1;
    }
    const auto at = output.find("first_paint_ns ");
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s reported no first paint\n", argv[1]);
        return 1;
    }
    const long long painted = std::strtoll(output.c_str() + at + std::strlen("first_paint_ns "), nullptr, 10);
    const long long cpuUs = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL
        + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("startup_us %lld peak_rss_kib %ld cpu_us %lld\n", (painted - started) / 1000, usage.ru_maxrss, cpuUs);
    return 0;
}
