#pragma once
// Runs a piece of a test in a child process whose files cannot grow beyond a given size, as on a
// full disk: a write past the limit fails (SIGXFSZ is ignored, so the write returns an error
// instead of ending the process). The test program's own limits stay untouched. The limit binds
// root too, so these tests need no mount and no special rights.

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

// The value f returns (0 to 253) from a child process with files limited to limit bytes; 254
// when f throws, -1 when the child does not end normally.
template <typename F>
int RunWithFileSizeLimit(rlim_t limit, F&& f)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small {};
        int code = 253;
        if (getrlimit(RLIMIT_FSIZE, &small) == 0 && (small.rlim_cur = limit, setrlimit(RLIMIT_FSIZE, &small) == 0)) {
            try {
                code = f();
            } catch (...) {
                code = 254;
            }
        }
        std::fflush(nullptr);
        _exit(code);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testfiles
