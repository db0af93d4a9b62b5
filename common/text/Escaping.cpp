/*
 * Rewrites texts so that they can stand inside HTML, scripts or SQL literals. EscapeHtml,
 * EscapeHtmlMarkup and EscapeShellQuoted work byte by byte, which keeps UTF-8 whole because the
 * characters they replace are ASCII. EscapeHtmlText and EscapeUnsafeChars decode to code points,
 * as they treat a non-ASCII character as one unit. The remaining functions are plain replacements
 * through ReplaceAll.
 */
#include "common/text/Escaping.h"

#include "common/text/Format.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"

#include <array>

namespace tw::text {
namespace {

constexpr std::array<bool, 128> makeSafeTable()
{
    std::array<bool, 128> safe {};
    for (char c = 'a'; c <= 'z'; ++c)
        safe[static_cast<unsigned char>(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c)
        safe[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c)
        safe[static_cast<unsigned char>(c)] = true;
    for (const char c : std::string_view(" ._,-:{}[]+#"))
        safe[static_cast<unsigned char>(c)] = true;
    // The string_view above ends before the literal's NUL, so NUL needs its own entry.
    safe[0] = true;
    return safe;
}

constexpr std::array<bool, 128> kSafeChars = makeSafeTable();

bool isSafe(char32_t c)
{
    // The size test must come first: a code point from 128 up has no entry and counts as unsafe.
    return c < kSafeChars.size() && kSafeChars[c];
}

// Null means that the character has no named entity and the caller decides how to write it.
const char* htmlEntity(char32_t c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case ' ':
        return "&nbsp;";
    case '"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// Each character of `text` that has an entity as that entity, blanks too
// unless `keepBlanks`.
void replaceByEntities(std::string& text, bool keepBlanks)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const char* entity = keepBlanks && c == ' ' ? nullptr : htmlEntity(static_cast<unsigned char>(c));
        if (entity != nullptr)
            out += entity;
        else
            out += c;
    }
    text = std::move(out);
}

} // namespace

void EscapeHtml(std::string& text)
{
    replaceByEntities(text, false);
}

void EscapeHtmlMarkup(std::string& text)
{
    replaceByEntities(text, true);
}

void EscapeHtmlText(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // A reference names a code point, never half of a surrogate pair (HTML
    // reads one to either half as U+FFFD).
    for (const char32_t c : ToCodePoints(text)) {
        // Named entities come first, so a blank gives "&nbsp;"; of the rest, a tab gives "&#9;"
        // and U+00E9 gives "&#233;".
        if (const char* entity = htmlEntity(c))
            out += entity;
        else if (c < 32 || c >= 128)
            out += FormatText("&#%u;", static_cast<unsigned>(c));
        else
            out += static_cast<char>(c);
    }
    text = std::move(out);
}

void EscapeUnsafeChars(std::string& text)
{
    // Most texts are safe as they stand and are left untouched.
    bool allSafe = true;
    // Bytes are enough for this test, since each byte of a non-ASCII UTF-8 character is 128 or
    // more and so not safe.
    for (const char c : text)
        allSafe = allSafe && isSafe(static_cast<unsigned char>(c));
    if (allSafe)
        return;
    std::u32string out;
    for (const char32_t c : ToCodePoints(text)) {
        if (!isSafe(c))
            out += U'\\';
        out += c;
    }
    text = FromCodePoints(out);
}

void EscapeShellQuoted(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Reading from the source and writing to a second string keeps an added backslash from
        // being escaped again.
        if (c == '\\' || c == '$' || c == '`' || c == '"')
            out += '\\';
        out += c;
    }
    text = std::move(out);
}

void EscapeDclQuoted(std::string& text)
{
    ReplaceAll(text, "\"", "\"\"");
}

void EscapeClQuoted(std::string& text)
{
    ReplaceAll(text, "'", "''");
}

void EscapeSqlLiteral(std::string& text, bool forLike)
{
    ReplaceAll(text, "'", "''");
    if (forLike) {
        // Neither replacement adds a character that the other looks for, so "5%_" becomes
        // "5[%][_]".
        ReplaceAll(text, "%", "[%]");
        ReplaceAll(text, "_", "[_]");
    }
}

} // namespace tw::text
