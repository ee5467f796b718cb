// Runs a program on a system that refuses process descriptors, as an old kernel (ENOSYS) or a
// container's older system-call filter (EPERM) does: no_pidfds <ENOSYS|EPERM> <program> [arguments].
// A filter that fails pidfd_open and pidfd_send_signal with that error (and, as such a kernel,
// clone3 and a wait for a process descriptor) is installed, and kept by the program and every
// process it starts; then the program is run in this process's place.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
#error "the architecture's number for the filter is not known here"
#endif

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const unsigned error = std::strcmp(argv[1], "ENOSYS") == 0 ? ENOSYS : std::strcmp(argv[1], "EPERM") == 0 ? EPERM : 0;
    if (error == 0)
        return 2;
    // A kernel before process descriptors (ENOSYS) has no clone3 either, and its waitid knows no
    // P_PIDFD (EINVAL), by which the process layer of Qt tells whether to use them; a filter (EPERM)
    // refuses only the descriptors' own calls.
    const bool kernel = error == ENOSYS;
    sock_filter filter[] = {
        // Another architecture's calls have other numbers: refused whole.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 6, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_send_signal, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(kernel ? SYS_clone3 : SYS_pidfd_open), 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(kernel ? SYS_waitid : SYS_pidfd_open), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // waitid: its first argument, the kind of id, P_PIDFD (3).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 3, 2, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return 3;
    ::execv(argv[2], argv + 2);
    return 4;
}
