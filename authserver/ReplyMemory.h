#pragma once
// ReplyMemory: the bytes held by the server's replies that their peers have
// not yet taken, all connections together, kept under a limit. A connection
// reserves its reply's bytes before it sends the reply and releases them once
// the reply has gone out or failed; a reply whose bytes would pass the limit
// is not sent (RequestLoop.h).
//
// Thread safety: any thread.

#include <atomic>
#include <cstddef>

namespace tw::authserver {

class ReplyMemory {
public:
    // `limit` in bytes; 0 for no limit.
    explicit ReplyMemory(std::size_t limit);

    // Counts the bytes as held; false (nothing counted) when they would pass the limit.
    bool Reserve(std::size_t bytes);
    void Release(std::size_t bytes);
    std::size_t Held() const { return m_held; }
    // The bytes a reply could still hold now; the largest size_t without a limit.
    std::size_t Room() const;

private:
    const std::size_t m_limit;
    std::atomic<std::size_t> m_held { 0 };
};

} // namespace tw::authserver
