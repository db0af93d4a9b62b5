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
    // The text on one line, for a log: every control character but tab shown
    // as text, CR as \r, LF as \n and the others as \x and their code in
    // hex (ESC as \x1B); a text without them stays as it is.
    std::string ShowControlChars() const;

private:
    std::string m_text;
    std::optional<std::string> m_printable;
};

} // namespace tw::text
