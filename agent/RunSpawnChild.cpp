#include "agent/RunSpawnChild.h"

#include "agent/RunKeeperSystem.h"

#include <linux/sched.h>

namespace tw::agent {
namespace run_spawn_child {

namespace sys = keeper_system;

constexpr int kSigStop = 19;
constexpr int kLastSignal = 64;

// Runs in the new process, on its own stack, in the caller's memory: system
// calls only, and nothing written but `start->error`.
[[noreturn]] void childMain(ChildStart* start)
{
    // Every signal at its default before any is unblocked, so that none
    // runs a handler of the caller's here.
    for (int signal = 1; signal <= kLastSignal; ++signal) {
        if (signal != sys::kSigKill && signal != kSigStop)
            sys::SetDefaultAction(signal);
    }
    long result = start->ownSession ? sys::OwnSession() : sys::OwnProcessGroup();
    if (result >= 0)
        result = sys::ChangeFolder(start->folder);
    if (result >= 0) {
        result = start->input >= 0 ? start->input : sys::Open("/dev/null", O_RDONLY);
        if (result >= 0)
            result = sys::CopyTo(int(result), 0);
    }
    if (result >= 0)
        result = sys::CopyTo(start->output, 1);
    if (result >= 0)
        result = sys::CopyTo(start->errors, 2);
    if (result >= 0)
        result = sys::CloseFrom(3);
    const sys::SignalSet none = 0;
    if (result >= 0)
        result = sys::SetSignalMask(none);
    if (result >= 0)
        result = sys::Execute(start->argv[0], start->argv, start->envp);
    start->error = int(-result);
    sys::Exit(127);
}

// clone3, the new process calling `run(start)` on the stack `args` names;
// the new process's pid in the caller, or -errno.
long cloneRunning(clone_args* args, void (*run)(ChildStart*), ChildStart* start)
{
#if defined(__x86_64__)
    long result;
    asm volatile("syscall\n\t"
                 "test %%rax, %%rax\n\t"
                 "jnz 1f\n\t"
                 "xor %%ebp, %%ebp\n\t"
                 "mov %[start], %%rdi\n\t"
                 "call *%[run]\n\t"
                 "ud2\n"
                 "1:"
                 : "=a"(result)
                 : "a"(long(__NR_clone3)), "D"(args), "S"(sizeof(clone_args)), [run] "r"(run), [start] "r"(start)
                 : "rcx", "r11", "memory");
    return result;
#elif defined(__aarch64__)
    register long x8 asm("x8") = __NR_clone3;
    register long x0 asm("x0") = long(args);
    register long x1 asm("x1") = long(sizeof(clone_args));
    asm volatile("svc #0\n\t"
                 "cbnz x0, 1f\n\t"
                 "mov x29, #0\n\t"
                 "mov x30, #0\n\t"
                 "mov x0, %[start]\n\t"
                 "blr %[run]\n\t"
                 "brk #0\n"
                 "1:"
                 : "+r"(x0)
                 : "r"(x8), "r"(x1), [run] "r"(run), [start] "r"(start)
                 : "memory");
    return x0;
#endif
}

} // namespace run_spawn_child

long CloneIntoGroup(int group, void* stack, std::size_t stackSize, int* pidfd, ChildStart* start)
{
    clone_args args {};
    args.flags = CLONE_VM | CLONE_VFORK | CLONE_INTO_CGROUP | CLONE_PIDFD;
    args.pidfd = reinterpret_cast<__u64>(pidfd);
    args.exit_signal = run_spawn_child::sys::kSigChld;
    args.stack = reinterpret_cast<__u64>(stack);
    args.stack_size = stackSize;
    args.cgroup = static_cast<__u64>(group);
    return run_spawn_child::cloneRunning(&args, &run_spawn_child::childMain, start);
}

bool KernelClosesRanges()
{
    // close_range over no descriptor at all answers whether the kernel has it.
    return run_spawn_child::sys::Call(__NR_close_range, ~0u, ~0u, 0) == 0;
}

} // namespace tw::agent
