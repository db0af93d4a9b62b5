#pragma once
// The Linux system calls of the run keeper and run guard programs
// (RunKeeperMain.cpp, RunGuardMain.cpp), and of a run's program between its
// start and its exec in the agent (RunSpawn.cpp), made directly. The keeper
// links no C library: it is started once per script run, and the C
// library's start-up alone (the CPU feature and cache probes, which trap to
// the hypervisor on a virtual machine, the static relocations, thread
// storage, the program's own path) cost more than half of starting the
// shell the keeper then starts. Without it the keeper starts in a fraction
// of that. A program the agent starts shares the agent's memory until its
// exec, where no C library call may run.
//
// Each call returns the kernel's result: a value >= 0, or -errno; nothing
// sets errno. x86-64 and AArch64. Only kernel headers are included, which
// declare constants and layouts and no functions.

#include <asm/unistd.h>
#include <linux/errno.h>
#include <linux/fcntl.h>
#include <linux/prctl.h>
#include <linux/types.h>
#include <linux/wait.h>

namespace tw::agent::keeper_system {

// The signal numbers the keeper needs, the same on both architectures.
inline constexpr int kSigKill = 9;
inline constexpr int kSigTerm = 15;
inline constexpr int kSigChld = 17;
// The C library's two internal signals, below the real-time signals it
// gives programs.
inline constexpr int kSigLibraryFirst = 32;
inline constexpr int kSigLibraryLast = 33;
inline constexpr int kSigSetMask = 2; // SIG_SETMASK
inline constexpr unsigned long kSignalSetBytes = 8; // the kernel's sigset_t

using SignalSet = unsigned long;

constexpr SignalSet SignalBit(int signal)
{
    return SignalSet(1) << (signal - 1);
}

#if defined(__x86_64__)
inline long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    long result;
    register long r10 asm("r10") = d;
    register long r8 asm("r8") = e;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8)
                 : "rcx", "r11", "memory");
    return result;
}
#elif defined(__aarch64__)
inline long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0)
{
    register long x8 asm("x8") = number;
    register long x0 asm("x0") = a;
    register long x1 asm("x1") = b;
    register long x2 asm("x2") = c;
    register long x3 asm("x3") = d;
    register long x4 asm("x4") = e;
    asm volatile("svc #0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4) : "memory");
    return x0;
}
#else
#error "The run keeper makes its system calls itself on x86-64 and AArch64 only"
#endif

// The kernel's struct sigaction; all zero is SIG_DFL.
struct SignalAction {
    void* handler = nullptr;
    unsigned long flags = 0;
    void* restorer = nullptr;
    SignalSet mask = 0;
};

// One entry of getdents64.
struct DirectoryEntry {
    __u64 inode;
    __s64 offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

inline long Read(int fd, void* data, unsigned long size)
{
    return Call(__NR_read, fd, long(data), long(size));
}
inline long ReadAt(int fd, void* data, unsigned long size, long offset)
{
    return Call(__NR_pread64, fd, long(data), long(size), offset);
}
inline long Write(int fd, const void* data, unsigned long size)
{
    return Call(__NR_write, fd, long(data), long(size));
}
inline long Open(const char* path, int flags)
{
    return Call(__NR_openat, AT_FDCWD, long(path), flags);
}
inline long OpenAt(int folder, const char* path, int flags)
{
    return Call(__NR_openat, folder, long(path), flags);
}
inline long Close(int fd)
{
    return Call(__NR_close, fd);
}
// `fd` as `target` too; `target` keeps no close-on-exec mark, also when it
// is `fd` itself.
inline long CopyTo(int fd, int target)
{
    if (fd == target)
        return Call(__NR_fcntl, fd, F_SETFD, 0);
    return Call(__NR_dup3, fd, target, 0);
}
// Closes every descriptor from `first` on.
inline long CloseFrom(int first)
{
    return Call(__NR_close_range, first, ~0u, 0);
}
inline long RemoveFolder(int folder, const char* name)
{
    return Call(__NR_unlinkat, folder, long(name), AT_REMOVEDIR);
}
// A session of its own, and so a process group of its own.
inline long OwnSession()
{
    return Call(__NR_setsid);
}
// Waits up to `milliseconds` for a change of the kernel file open as `fd`
// (a cgroup's cgroup.events, which wakes its pollers when it changes).
inline long WaitForChange(int fd, long milliseconds)
{
    constexpr short kPollPriority = 0x2; // POLLPRI
    struct {
        int fd;
        short events;
        short returned;
    } wait { fd, kPollPriority, 0 };
    const long time[2] = { milliseconds / 1000, milliseconds % 1000 * 1000000 };
    return Call(__NR_ppoll, long(&wait), 1, long(time), 0, long(kSignalSetBytes));
}
inline long KeepFromPrograms(int fd)
{
    return Call(__NR_fcntl, fd, F_SETFD, FD_CLOEXEC);
}
inline long Pipe(int fds[2])
{
    return Call(__NR_pipe2, long(fds), O_CLOEXEC);
}
inline long ReadDirectory(int fd, void* entries, unsigned long size)
{
    return Call(__NR_getdents64, fd, long(entries), long(size));
}
inline long ChangeFolder(const char* path)
{
    return Call(__NR_chdir, long(path));
}
inline long Execute(const char* path, char* const* argv, char* const* envp)
{
    return Call(__NR_execve, long(path), long(argv), long(envp));
}
// A copy of the calling process, as fork(): 0 in the copy, its pid in the
// caller.
inline long Fork()
{
    return Call(__NR_clone, kSigChld, 0);
}
inline long OwnProcessGroup()
{
    return Call(__NR_setpgid, 0, 0);
}
inline long OwnPid()
{
    return Call(__NR_getpid);
}
inline long Kill(long pid, int signal)
{
    return Call(__NR_kill, pid, signal);
}
inline long WaitForChild(long pid, int* status, int options)
{
    return Call(__NR_wait4, pid, long(status), options, 0);
}
inline long SetSignalMask(const SignalSet& mask)
{
    return Call(__NR_rt_sigprocmask, kSigSetMask, long(&mask), 0, long(kSignalSetBytes));
}
// Waits for one of the (blocked) signals of `wanted`; the signal's number.
inline long WaitForSignal(const SignalSet& wanted)
{
    int info[32]; // siginfo_t: 128 bytes, the number first
    return Call(__NR_rt_sigtimedwait, long(&wanted), long(info), 0, long(kSignalSetBytes));
}
inline long SetDefaultAction(int signal)
{
    const SignalAction action;
    return Call(__NR_rt_sigaction, signal, long(&action), 0, long(kSignalSetBytes));
}
inline long BecomeSubreaper()
{
    return Call(__NR_prctl, PR_SET_CHILD_SUBREAPER, 1);
}
[[noreturn]] inline void Exit(int code)
{
    for (;;)
        Call(__NR_exit_group, code);
}

} // namespace tw::agent::keeper_system
