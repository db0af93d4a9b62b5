/*
 * Converts between lists of strings and the single separated text that a C caller exchanges.
 * Outgoing entries are cleaned, then split or flattened at line feeds, and joined by
 * BuildResultList. Incoming lists are cut at 0x01, and each piece passes through ArgumentText for
 * the length limit.
 */
#include "agentlibs/exchange2000/ExchangeLists.h"

#include "agentlibs/common/ResultList.h"
#include "platform/codec/TextCodec.h"

namespace tw::agentlibs::exchange2000 {

namespace exchange_lists {

// Carriage returns removed, each tab four blanks.
std::string cleaned(const std::string& entry)
{
    std::string text;
    text.reserve(entry.size());
    for (const char c : entry) {
        if (c == '\r')
            continue;
        if (c == '\t')
            text += "    ";
        else
            text += c;
    }
    return text;
}

// An entry without a line feed is kept even when empty, but once an entry is split its empty lines
// are dropped: "a\n\nb\n" gives "a" and "b", and "\n" gives nothing.
void appendLines(const std::string& entry, std::vector<std::string>& out)
{
    if (entry.find('\n') == std::string::npos) {
        out.push_back(entry);
        return;
    }
    std::size_t start = 0;
    // After a final line feed `start` equals the size; that last round finds an empty line, adds
    // nothing and ends the loop.
    while (start <= entry.size()) {
        std::size_t end = entry.find('\n', start);
        if (end == std::string::npos)
            end = entry.size();
        if (end > start)
            out.push_back(entry.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace exchange_lists

char* MakeResultList(std::span<const std::string> entries, LineBreaks lineBreaks)
{
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const std::string& entry : entries) {
        // Carriage returns go before the line feeds are handled, so "a\r\nb" splits into "a" and
        // "b" or becomes "a b".
        std::string text = exchange_lists::cleaned(entry);
        if (lineBreaks == LineBreaks::Blank) {
            for (char& c : text)
                if (c == '\n')
                    c = ' ';
            out.push_back(std::move(text));
        } else {
            exchange_lists::appendLines(text, out);
        }
    }
    return BuildResultList(out, kSohList);
}

std::string ArgumentText(const char* text)
{
    return text != nullptr ? ArgumentText(std::string_view(text)) : std::string();
}

// The conversion is run only for a text of more than kArgumentUnits bytes and serves only to
// measure it; the text itself goes back unchanged.
std::string ArgumentText(std::string_view text)
{
    // A UTF-16 unit holds at most three UTF-8 bytes: shorter texts always fit.
    if (text.size() > kArgumentUnits && codec::utf8ToUtf16(text).size() > kArgumentUnits)
        return {};
    return std::string(text);
}

std::vector<std::string> SplitArgumentList(const char* list)
{
    std::vector<std::string> pieces;
    if (list == nullptr)
        return pieces;
    const char* start = list;
    for (;;) {
        const char* at = start;
        while (*at != '\0' && *at != '\x01')
            ++at;
        const std::string_view piece(start, static_cast<std::size_t>(at - start));
        pieces.push_back(piece == " " ? std::string() : ArgumentText(piece));
        // The byte after `at` is read only when `at` is on a separator, so the scan stays within
        // the list. "a\x01" gives one piece, "a\x01\x01" gives "a" and an empty one.
        if (*at == '\0' || at[1] == '\0')
            break;
        start = at + 1;
    }
    return pieces;
}

} // namespace tw::agentlibs::exchange2000
