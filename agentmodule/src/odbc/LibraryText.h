#pragma once
// Texts and lists that a wrapped library returns through a `char**`
// argument, held for one call and handed back to the library's own free
// function when the holder ends. Lists are multi-strings (entries each ended
// by NUL); callers walk them with ListWalker.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tw::quenra::odbc {

template <void (*Free)(char*)> class LibraryText {
public:
    LibraryText() = default;
    ~LibraryText() { Free(m_text); }
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;

    // The out argument for the one call that fills this holder.
    char** out() { return &m_text; }
    const char* get() const { return m_text; }
    bool isNull() const { return m_text == nullptr; }
    std::string_view view() const { return m_text ? std::string_view(m_text) : std::string_view(); }

    // Hands the text back now instead of at the end of the holder.
    void release()
    {
        Free(m_text);
        m_text = nullptr;
    }

private:
    char* m_text = nullptr;
};

// Walks the entries of a multi-string in order. The caller bounds the walk
// by the number of entries the library reported; a null list has none.
class ListWalker {
public:
    explicit ListWalker(const char* list)
        : m_next(list)
    {
    }

    bool atNull() const { return m_next == nullptr; }
    std::string_view next()
    {
        const std::string_view entry(m_next);
        m_next += entry.size() + 1;
        return entry;
    }

private:
    const char* m_next;
};

} // namespace tw::quenra::odbc
