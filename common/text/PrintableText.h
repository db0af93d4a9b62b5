#pragma once
// CPrintableText: a text and its copy without control characters (tab, CR,
// LF and the like), built on first request and kept. One object is used by
// one thread at a time.

#include <optional>
#include <string>

namespace tw::text {

class CPrintableText {
public:
    explicit CPrintableText(std::string text);

    const std::string& GetText() const { return m_text; }
    // The printable characters of the text, in order.
    const std::string& KeepPrintableChars();

private:
    std::string m_text;
    std::optional<std::string> m_printable;
};

} // namespace tw::text
