/*
 * Takes a program from its first instruction to its exit. The assembly `_start` passes the initial
 * stack pointer to runProgramStart, which finds the arguments there and exits with
 * RunProgramMain's result, so control never comes back. C linkage lets the assembly and
 * compiler-made calls find these functions by plain name.
 */
#include "agent/RunProgramStart.h"

#include "agent/RunKeeperSystem.h"

extern "C" {

void* memcpy(void* target, const void* source, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    for (unsigned long i = 0; i < size; ++i)
        to[i] = from[i];
    return target;
}

void* memmove(void* target, const void* source, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    // Overlap decides the direction: with target one byte above source, a forward copy would
    // overwrite source[1] before reading it.
    if (to < from) {
        for (unsigned long i = 0; i < size; ++i)
            to[i] = from[i];
    } else {
        for (unsigned long i = size; i > 0; --i)
            to[i - 1] = from[i - 1];
    }
    return target;
}

void* memset(void* target, int value, unsigned long size)
{
    auto* to = static_cast<unsigned char*>(target);
    for (unsigned long i = 0; i < size; ++i)
        to[i] = static_cast<unsigned char>(value);
    return target;
}

int memcmp(const void* left, const void* right, unsigned long size)
{
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (unsigned long i = 0; i < size; ++i) {
        // Bytes compare unsigned, so 0x80 ranks above 0x7f.
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// The kernel starts the program with argc, the argument pointers, a null,
// the environment pointers and a null on the stack.
[[noreturn]] void runProgramStart(long* stack)
{
    const int argc = int(stack[0]);
    char** argv = reinterpret_cast<char**>(stack + 1);
    // Skips the null after the arguments: with argc 2, envp starts at stack[4].
    char** envp = argv + argc + 1;
    tw::agent::keeper_system::Exit(tw::agent::RunProgramMain(argc, argv, envp));
}

} // extern "C"

#if defined(__x86_64__)
// rdi takes the stack pointer before the rounding, which could move it off argc; the call needs
// 16-byte alignment.
asm(R"(
    .text
    .global _start
    .type _start, @function
_start:
    xor %ebp, %ebp
    mov %rsp, %rdi
    and $-16, %rsp
    call runProgramStart
    hlt
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .global _start
    .type _start, %function
_start:
    mov x29, #0
    mov x30, #0
    mov x0, sp
    bl runProgramStart
    brk #0
)");
#endif
