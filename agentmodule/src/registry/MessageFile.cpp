/*
 * Turns a message file into a table of texts by number. LoadMessageFile reads the whole file into
 * memory, within the size limit, and hands it to ParseMessageFile, which goes through it line by
 * line with parseNumber and unescape. The first bad line ends the parse with an error, so a caller
 * gets either the complete table or none.
 */
#include "agentmodule/src/registry/MessageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/codec/TextCodec.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

constexpr std::string_view kHeader = "TWMSG 1";

Status badLine(std::size_t lineNumber, std::string_view why)
{
    return Status::error("message file line " + std::to_string(lineNumber) + ": " + std::string(why),
        int(tw::winerror::ERROR_BAD_EXE_FORMAT));
}

// The prefix is taken off by hand because from_chars does not accept it: "0xC0000064" is read as
// "C0000064" in base 16, 3221225572. A bare "0x", a number over 0xFFFFFFFF and trailing characters
// as in "12ab" are refused.
bool parseNumber(std::string_view field, std::uint32_t& number)
{
    int base = 10;
    if (field.starts_with("0x") || field.starts_with("0X")) {
        field.remove_prefix(2);
        base = 16;
    }
    if (field.empty())
        return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number, base);
    return error == std::errc() && end == field.data() + field.size();
}

bool unescape(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash, so a pair is used up together: two
        // backslashes and an "n" give one backslash and an "n", not a line feed. A backslash at
        // the end has no partner and fails.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

Result<tw::winerror::MessageTable> ParseMessageFile(std::string_view text)
{
    // An editor on another system may start the file with a byte-order mark;
    // it is no part of the header.
    text = tw::codec::withoutUtf8Mark(text);
    std::unordered_map<std::uint32_t, std::string> texts;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // When the last line has no LF, `end` is the text's size and this goes one past it, which
        // ends the loop.
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (lineNumber == 1) {
            if (line != kHeader)
                return badLine(lineNumber, "not a message file");
            continue;
        }
        if (line.empty() || line.starts_with('#'))
            continue;
        // Only the first blank separates: further ones belong to the message, and "7 " gives
        // number 7 an empty text. A line that starts with a blank has an empty number field and
        // fails.
        const std::size_t blank = line.find(' ');
        std::uint32_t number = 0;
        if (blank == std::string_view::npos || !parseNumber(line.substr(0, blank), number))
            return badLine(lineNumber, "no message number");
        std::string message;
        if (!unescape(line.substr(blank + 1), message))
            return badLine(lineNumber, "bad backslash escape");
        // Numbers are compared by value, so "16" and "0x10" count as the same one.
        if (!texts.emplace(number, std::move(message)).second)
            return badLine(lineNumber, "message number given twice");
    }
    // An empty text never enters the loop, so the header check there did not run.
    if (lineNumber == 0)
        return badLine(1, "not a message file");
    return tw::winerror::MessageTable(std::move(texts));
}

Result<tw::winerror::MessageTable> LoadMessageFile(const std::filesystem::path& path)
{
    const auto failed = [&path](int error) {
        return Status::error(path.string() + ": " + std::strerror(error), int(tw::winerror::ErrorFromErrno(error)));
    };
    // Without a writer, a FIFO's open would wait for one: opened without
    // waiting, it reads as empty.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failed(errno);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(descriptor, "rb"), &std::fclose);
    if (!file) {
        // Kept before close, which may change errno. The descriptor is closed by hand because no
        // stream took it over; otherwise fclose closes it.
        const int error = errno;
        ::close(descriptor);
        return failed(error);
    }
    std::string text;
    // On the heap: the event functions run on script threads whose stacks
    // may be small.
    constexpr std::size_t kBlock = 65536;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t got = 0;
    while ((got = std::fread(buffer.get(), 1, kBlock, file.get())) > 0) {
        // Tested before the block is added, so `text` never grows past the limit; a file of
        // exactly that size is accepted.
        if (text.size() + got > kMaxMessageFileSize)
            return Status::error(
                path.string() + ": larger than a message file may be", int(tw::winerror::ERROR_BAD_EXE_FORMAT));
        text.append(buffer.get(), got);
    }
    // fread gives 0 at the end and on an error alike. Without this test, a file read in part would
    // be parsed as if it were whole.
    if (std::ferror(file.get()))
        return failed(EIO);
    return ParseMessageFile(text);
}

} // namespace tw::quenra::registry
