/*
 * Turns key names into folder names, and names or text into tokens, and back, by percent escapes.
 * Only the folder form folds case; tokens keep it.
 */
#include "platform/registry/KeyName.h"

#include "platform/codec/PercentEscapes.h"
#include "platform/registry/Registry.h"

namespace tw::registry {
namespace {

constexpr std::size_t kMaxFolderName = 255;
} // namespace

std::string foldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

Result<std::vector<std::string>> splitKeyPath(std::string_view keyPath)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // For "a\b" the parts end at 1 and 3; start then becomes 4, past the size, and the loop ends.
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string_view::npos)
            end = keyPath.size();
        const std::string_view part = keyPath.substr(start, end - start);
        if (!part.empty()) {
            // The limit counts the escaped form, three bytes per escape: 85 dots fit at 255 bytes,
            // 86 fail at 258.
            if (folderNameFor(part).size() > kMaxFolderName)
                return Status::error("registry key name too long: " + std::string(part), kInvalidParameter);
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Folding first gives names that differ only in ASCII case one folder: "A%" and "a%" both become
// "a%25".
std::string folderNameFor(std::string_view keyName)
{
    std::string out;
    for (const char c : foldCase(keyName)) {
        const auto byte = static_cast<unsigned char>(c);
        const bool safe
            = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' || byte >= 0x80;
        if (safe)
            out += c;
        else
            codec::appendPercentEscape(out, byte);
    }
    return out;
}

std::optional<std::string> keyNameFromFolder(std::string_view folderName)
{
    // A leading dot marks the registry's own entries, such as ".key" and ".lock". No key is hidden
    // by this, as folderNameFor escapes dots.
    if (folderName.empty() || folderName.front() == '.')
        return std::nullopt;
    return codec::percentDecoded(folderName);
}

std::string encodeToken(std::string_view text)
{
    if (text.empty())
        return "@";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A blank would split the record's fields, and a bare "@" stands for empty text, so a real
        // "@" becomes "%40".
        if (byte <= 0x20 || byte >= 0x7F || c == '%' || c == '@')
            codec::appendPercentEscape(out, byte);
        else
            out += c;
    }
    return out;
}

std::optional<std::string> decodeToken(std::string_view token)
{
    if (token == "@")
        return std::string();
    return codec::percentDecoded(token);
}

} // namespace tw::registry
