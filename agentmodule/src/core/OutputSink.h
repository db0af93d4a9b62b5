#pragma once
// OutputSink: where the module's functions write the lines that reach the
// agent as part of the script's output. The module's own implementation
// writes through Perl's standard output handle, so the lines keep their
// order with the script's own prints; tests hand in a string.

#include <string>
#include <string_view>

namespace tw::quenra {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view text) = 0;

    // A C text that may be null; null is written as "(null)".
    void WriteText(const char* text) { Write(text != nullptr ? std::string_view(text) : std::string_view("(null)")); }
};

// Collects what is written; for tests and for callers that post-process.
class StringSink final : public OutputSink {
public:
    void Write(std::string_view text) override { m_text += text; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace tw::quenra
