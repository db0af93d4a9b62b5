#pragma once
// The questions of the installation-key generation on the server's console.
// Each answer is one line of at most 511 characters; its line end is removed.
// An empty answer takes the default shown in brackets; "q" (any case) quits.
// The end of the input counts as "q", so a closed or exhausted input ends
// the dialogue instead of asking again forever.
//
// Used by one thread; reads `in` and writes `out`, which the caller owns.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace tw::authserver {

struct KeyValidity {
    // Uses left (-1 unlimited), expiry (seconds since 1970, 0 none), components mask.
    std::int32_t uses = 1;
    std::uint32_t expiry = 0;
    std::uint32_t mask = 3;
};

class KeyGenerationDialogue {
public:
    KeyGenerationDialogue(std::FILE* in, std::FILE* out, std::time_t now)
        : m_in(in)
        , m_out(out)
        , m_now(now)
    {
    }

    // The whole dialogue: components, then (except for cloning keys) uses and
    // expiry, a summary and "Is this correct?". True when confirmed; the
    // answers given become the defaults of the next round.
    bool Run(KeyValidity& validity);

    // Each returns false when the user quits.
    bool AskYesNo(const char* question, bool& value);
    bool AskUseCount(std::int32_t& uses);
    bool AskExpiry(std::uint32_t& expiry);
    // Refuses an answer that allows no component at all (the mask 0 would
    // mean "every component" to the server) and asks again.
    bool AskComponents(std::uint32_t& mask);

private:
    // One answer; false at the end of the input.
    bool readLine(std::string& line);
    void print(const std::string& text);

    std::FILE* m_in;
    std::FILE* m_out;
    std::time_t m_now;
};

} // namespace tw::authserver
