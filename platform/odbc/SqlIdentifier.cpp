/*
 * Builds the quoted form of a dotted name and the escaped form of a search pattern.
 * quoteIdentifier() takes the name apart at its outer dots, strips quotes or brackets a part
 * already has, folds the parts that had none, and joins them again between fresh quotes. The
 * functions keep no state, so calls don't affect each other.
 */
#include "platform/odbc/SqlIdentifier.h"

#include <vector>

namespace tw::odbc {

namespace {

// Splits at dots outside brackets and quotes.
std::vector<std::string_view> splitParts(std::string_view name, char quote)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The character that ends the current bracket or quote, 0 outside; while it is set, dots
    // belong to the part.
    char closer = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (closer) {
            if (c == closer) {
                closer = 0;
            }
        } else if (c == '[') {
            closer = ']';
        } else if (c == quote) {
            closer = quote;
        } else if (c == '.') {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last dot is a part too, so even an empty name gives one part.
    parts.push_back(name.substr(start));
    return parts;
}

std::string_view unwrap(std::string_view part, char quote)
{
    if (part.size() >= 2
        && ((part.front() == '[' && part.back() == ']') || (part.front() == quote && part.back() == quote))) {
        return part.substr(1, part.size() - 2);
    }
    return part;
}

char folded(char c, IdentifierCase folding)
{
    if (folding == IdentifierCase::Upper && c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if (folding == IdentifierCase::Lower && c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

} // namespace

std::string quoteIdentifier(std::string_view name, std::string_view quote)
{
    return quoteIdentifier(name, quote, IdentifierCase::AsWritten);
}

std::string quoteIdentifier(std::string_view name, std::string_view quote, IdentifierCase folding)
{
    if (quote.empty() || quote == " ") {
        return std::string(name);
    }
    const char q = quote.front();
    std::string quoted;
    for (const std::string_view part : splitParts(name, q)) {
        if (!quoted.empty()) {
            quoted += '.';
        }
        quoted += q;
        const std::string_view inner = unwrap(part, q);
        // A shorter inner text means unwrap() took a pair off. With Upper and a double quote,
        // dbo.[People] becomes "DBO"."People".
        const IdentifierCase partFolding = inner.size() == part.size() ? folding : IdentifierCase::AsWritten;
        for (const char c : inner) {
            if (c == q) {
                quoted += q;
            }
            quoted += folded(c, partFolding);
        }
        quoted += q;
    }
    return quoted;
}

std::string escapePattern(std::string_view name, std::string_view escape)
{
    if (escape.empty()) {
        return std::string(name);
    }
    std::string escaped;
    for (const char c : name) {
        // The escape itself needs one too, or it would be read as escaping the character after it.
        if (c == '_' || c == '%' || escape.find(c) != std::string_view::npos) {
            escaped += escape;
        }
        escaped += c;
    }
    return escaped;
}

} // namespace tw::odbc
