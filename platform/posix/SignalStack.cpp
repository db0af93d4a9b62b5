#include "platform/posix/SignalStack.h"

#include <signal.h>

#include <cstddef>
#include <memory>

namespace tw {
namespace signal_stack {

// Room for the crash handler's own frames and the unwinder's.
constexpr std::size_t kStackSize = 64 * 1024;

// The calling thread's alternate stack, made when constructed and taken
// down before it is freed.
class ThreadSignalStack {
public:
    ThreadSignalStack()
    {
        stack_t current {};
        if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
            m_ready = true;
            return;
        }
        auto memory = std::make_unique<char[]>(kStackSize);
        stack_t alternate {};
        alternate.ss_sp = memory.get();
        alternate.ss_size = kStackSize;
        if (::sigaltstack(&alternate, nullptr) == 0) {
            m_memory = std::move(memory);
            m_ready = true;
        }
    }
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    ~ThreadSignalStack()
    {
        if (!m_memory)
            return;
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        // A thread that ends inside a handler still runs on the stack: it
        // cannot be taken down, so it is not freed either.
        if (::sigaltstack(&off, nullptr) != 0)
            static_cast<void>(m_memory.release());
    }

    bool ready() const { return m_ready; }

private:
    std::unique_ptr<char[]> m_memory;
    bool m_ready = false;
};

} // namespace signal_stack

bool ensureSignalStack()
{
    thread_local const signal_stack::ThreadSignalStack stack;
    return stack.ready();
}

} // namespace tw
