#pragma once
// Runs a program as a child process, the way the process benchmarks start the programs they
// compare: posix_spawn with this process's environment, output thrown away, and wait4 for the
// child's exit status and CPU time.
//
// The child's peak memory is its own high-water mark (VmHWM), read as it exits: the benchmark
// follows the child (ptrace, exit event only) and reads /proc/<pid>/status there. wait4's
// ru_maxrss would not do: a child started from a large process carries that process's
// high-water mark into it.

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
    int exitCode = -1;  // -1 when it could not start or did not exit normally
    double seconds = 0;  // from the spawn to the end of the wait
    long peakKb = 0;     // largest resident set of the child's own; 0 when it could not be read
    double cpuSeconds = 0;  // user and system CPU time of the child
};

// VmHWM of a process in kB; 0 when it cannot be read.
inline long HighWaterKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// arguments[0] is the program's path.
inline ChildRun Spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        const bool followed = ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACEEXIT) == 0;
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) == pid) {
            if (!WIFSTOPPED(status)) {
                if (WIFEXITED(status)) {
                    run.exitCode = WEXITSTATUS(status);
                    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
                }
                break;
            }
            int signal = 0;
            if (followed && status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
                run.peakKb = HighWaterKb(pid);
            else if (status >> 16 == 0)
                signal = WSTOPSIG(status);  // a signal on its way to the child: passed on
            ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(long(signal)));
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace bench
