/*
 * Walks a connect string attribute by attribute: the key runs to the next "=", and the value's end
 * is where the next key begins. Masking and lookup share this walk, so they agree on where a value
 * stops, even when braces hold a ";" or "=".
 */
#include "platform/odbc/ConnectText.h"

#include "platform/codec/CharClass.h"

namespace tw::odbc {

namespace {

// The end of the value that begins at `start`.
size_t valueEnd(std::string_view connect, size_t start)
{
    if (start < connect.size() && connect[start] == '{') {
        for (size_t index = start + 1; index < connect.size(); ++index) {
            if (connect[index] == '}') {
                // A doubled brace belongs to the value, so both characters are skipped: in
                // "{a}}b}" the pair at 2 and 3 is passed over and the brace at 5 closes, giving 6.
                if (index + 1 < connect.size() && connect[index + 1] == '}') {
                    ++index;
                    continue;
                }
                return index + 1;
            }
        }
        // An unclosed brace takes the rest of the string, so a password written that way is masked
        // to the end.
        return connect.size();
    }
    const size_t end = connect.find(';', start);
    return end == std::string_view::npos ? connect.size() : end;
}

// The key `raw` without the blanks and separators around it.
std::string_view trimmedKey(std::string_view raw)
{
    while (!raw.empty() && (raw.front() == ' ' || raw.front() == ';')) {
        raw.remove_prefix(1);
    }
    while (!raw.empty() && raw.back() == ' ') {
        raw.remove_suffix(1);
    }
    return raw;
}

} // namespace

std::string maskPasswords(std::string_view connect)
{
    std::string masked;
    size_t position = 0;
    while (position < connect.size()) {
        const size_t equals = connect.find('=', position);
        if (equals == std::string_view::npos) {
            masked.append(connect.substr(position));
            break;
        }
        const std::string_view key = trimmedKey(connect.substr(position, equals - position));
        const size_t end = valueEnd(connect, equals + 1);
        // Copies the key untrimmed, with the ";" left over from the previous value, so separators
        // survive: "DSN=a;PWD=x" becomes "DSN=a;PWD=********".
        masked.append(connect.substr(position, equals + 1 - position));
        if (text::EqualsNoCaseAscii(key, "PWD") || text::EqualsNoCaseAscii(key, "PASSWORD")) {
            masked.append("********");
        } else {
            masked.append(connect.substr(equals + 1, end - equals - 1));
        }
        position = end;
    }
    return masked;
}

std::optional<std::string_view> connectValue(std::string_view connect, std::string_view key)
{
    size_t position = 0;
    while (position < connect.size()) {
        const size_t equals = connect.find('=', position);
        if (equals == std::string_view::npos) {
            break;
        }
        const size_t end = valueEnd(connect, equals + 1);
        if (text::EqualsNoCaseAscii(trimmedKey(connect.substr(position, equals - position)), key)) {
            return connect.substr(equals + 1, end - equals - 1);
        }
        // Stepping past the whole value keeps a "key=" inside braces from being taken for an
        // attribute.
        position = end;
    }
    return std::nullopt;
}

bool nameFitsConnectText(std::string_view dataSourceName)
{
    return dataSourceName.find(';') == std::string_view::npos;
}

} // namespace tw::odbc
