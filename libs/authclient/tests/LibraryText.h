#pragma once
// A text returned by the client library, freed with KORAuthSvrFreeString.

#include <string>

#include "libs/authclient/include/KORAuthSvr001.h"

namespace tw::authclient::testing {

class LibraryText {
public:
    LibraryText() = default;
    ~LibraryText() { KORAuthSvrFreeString(m_text); }
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;

    char** out() { return &m_text; }
    bool isNull() const { return m_text == nullptr; }
    std::string str() const { return m_text ? m_text : ""; }
    // The first `length` bytes, NULs included.
    std::string bytes(std::size_t length) const { return m_text ? std::string(m_text, length) : ""; }

private:
    char* m_text = nullptr;
};

} // namespace tw::authclient::testing
