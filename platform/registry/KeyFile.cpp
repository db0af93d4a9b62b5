/*
 * Turns the record of a registry key into lines of text and back, and keeps that text in a file
 * inside the key's folder. After a header line come the key's name and one line per value, with
 * fields split by single spaces. formatKeyFile and parseKeyFile are two halves of one format and
 * must change together. readKeyFile and writeKeyFile add the file access around them, and writing
 * goes through a temporary file and a rename, so a reader finds either the old text or the new
 * one, whole.
 */
#include "platform/registry/KeyFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/codec/HexDigits.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/registry/KeyName.h"
#include "platform/registry/Registry.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::registry {
namespace {

constexpr std::string_view kHeader = "TWREG 1";
constexpr std::string_view kKeyFileName = ".key";
constexpr std::size_t kMaxKeyFileSize = 64u * 1024u * 1024u;

// Bad content gets the code kInvalidData, which keeps it apart from the codes that fileError gives
// for failed system calls.
Status damaged(std::string_view why)
{
    return Status::error("damaged registry key file: " + std::string(why), kInvalidData);
}

// The word of a type that has one; other types are written as their number.
std::string_view typeWord(ValueType type)
{
    // parseValue refuses the number of a type that has a word here, so a new word needs its own
    // branch there too, or files that use it no longer load.
    switch (type) {
    case ValueType::Dword:
        return "dword";
    case ValueType::String:
        return "string";
    case ValueType::ExpandString:
        return "expand";
    case ValueType::MultiString:
        return "multistring";
    case ValueType::Binary:
        return "binary";
    default:
        return {};
    }
}

// "@" stands for no bytes, so that no field of a line is empty.
std::string hexOf(std::string_view bytes)
{
    return bytes.empty() ? "@" : codec::hexOfBytes(bytes, codec::HexLetters::Lower);
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    // "@" has to be tested before decoding, as it is the mark hexOf writes for no bytes and not a
    // hex digit.
    if (hex == "@")
        return std::string();
    return codec::bytesOfHex(hex);
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // The <= makes a trailing space give a last empty field and an empty line give one empty
    // field, so fields[0] exists for every line. Two spaces in a row give an empty field between
    // them: "a  b" becomes "a", "" and "b". The fields are views into the line and must not
    // outlive its text.
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

Result<RegistryValue> parseValue(const std::vector<std::string_view>& fields)
{
    // The fields are the word "value", the type, the name and the data. The name is decoded first
    // because each kind of value needs it.
    if (fields.size() != 4)
        return damaged("value line without four fields");
    auto name = decodeToken(fields[2]);
    if (!name)
        return damaged("bad value name");
    const std::string_view type = fields[1];
    const std::string_view data = fields[3];
    if (type == "dword") {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), number);
        // Both checks are needed. from_chars reports 4294967296 as out of range, but reads "12x"
        // as 12 without an error and merely stops at the x.
        if (error != std::errc() || end != data.data() + data.size())
            return damaged("bad dword");
        return RegistryValue::dword(std::move(*name), number);
    }
    if (type == "string" || type == "expand" || type == "multistring") {
        auto text = decodeToken(data);
        if (!text)
            return damaged("bad " + std::string(type));
        const ValueType textType = type == "string" ? ValueType::String
            : type == "expand"                      ? ValueType::ExpandString
                                                    : ValueType::MultiString;
        return RegistryValue { std::move(*name), textType, std::move(*text) };
    }
    if (type == "binary") {
        auto bytes = bytesOfHex(data);
        if (!bytes)
            return damaged("bad binary");
        return RegistryValue::binary(std::move(*name), *bytes);
    }
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), number);
    // A numeric type is accepted only if typeWord has no word for it, so each type has a single
    // spelling in the file. Its data is hex, as in the default case of formatKeyFile.
    if (error == std::errc() && end == type.data() + type.size() && typeWord(ValueType(number)).empty()) {
        auto bytes = bytesOfHex(data);
        if (!bytes)
            return damaged("bad binary");
        return RegistryValue { std::move(*name), ValueType(number), std::move(*bytes) };
    }
    return damaged("unknown value type");
}

} // namespace

std::vector<RegistryValue>::iterator findValue(std::vector<RegistryValue>& values, std::string_view name)
{
    // Names are matched with sameName and not with ==, so that lookup follows the registry's own
    // rule for equal names. The result is end() when there is no match.
    return std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return sameName(v.name, name); });
}

void putValue(std::vector<RegistryValue>& values, const RegistryValue& value)
{
    auto found = findValue(values, value.name);
    if (found == values.end()) {
        values.push_back(value);
    } else {
        // The existing entry keeps its place and its stored name; type and data change together,
        // since the data is read according to the type.
        found->type = value.type;
        found->data = value.data;
    }
}

Status fileError(const std::string& what, int errorNumber)
{
    // Stays in place for each error that none of the groups below claims.
    int code = kIoFailure;
    // A read-only mount refuses a write as an account without the right does.
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS)
        code = kAccessDenied;
    else if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        code = kNotFound;
    else if (winerror::ErrorFromErrno(errorNumber) == winerror::ERROR_DISK_FULL)
        code = kDiskFull;
    return Status::error(what + ": " + std::strerror(errorNumber), code);
}

std::string formatKeyFile(const KeyRecord& record)
{
    std::string text;
    text += kHeader;
    text += "\nname ";
    text += encodeToken(record.name);
    text += '\n';
    for (const RegistryValue& value : record.values) {
        text += "value ";
        const std::string_view word = typeWord(value.type);
        // A type without a word is written as its decimal number, which parseValue reads back.
        text += word.empty() ? std::to_string(static_cast<std::uint32_t>(value.type)) : std::string(word);
        text += ' ';
        text += encodeToken(value.name);
        text += ' ';
        switch (value.type) {
        case ValueType::Dword:
            // Written in decimal, the base from_chars uses by default when parsing.
            text += std::to_string(value.asDword());
            break;
        case ValueType::String:
        case ValueType::ExpandString:
        case ValueType::MultiString:
            text += encodeToken(value.data);
            break;
        default:
            text += hexOf(value.data);
            break;
        }
        text += '\n';
    }
    return text;
}

// Reads line by line and gives up at the first line it does not know, so the caller gets a full
// record or an error. A blank line or a second name line counts as damage.
Result<KeyRecord> parseKeyFile(std::string_view text)
{
    KeyRecord record;
    bool sawHeader = false;
    bool sawName = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline. If it has one, start equals the size afterwards and
        // the loop ends without seeing an extra empty line: "TWREG 1" and a newline are 8
        // characters, and start becomes 8.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!sawHeader) {
            if (line != kHeader)
                return damaged("unknown format");
            sawHeader = true;
            continue;
        }
        const std::vector<std::string_view> fields = splitFields(line);
        if (fields[0] == "name" && fields.size() == 2 && !sawName) {
            auto name = decodeToken(fields[1]);
            if (!name)
                return damaged("bad key name");
            record.name = std::move(*name);
            sawName = true;
        } else if (fields[0] == "value") {
            auto value = parseValue(fields);
            if (!value)
                return value.status();
            // Goes through putValue so that a name occurring twice gives one value, with the type
            // and data of the later line.
            putValue(record.values, *value);
        } else {
            return damaged("unknown line");
        }
    }
    // Reached without a header only for text of no bytes, as any first line is compared with the
    // header above.
    if (!sawHeader)
        return damaged("empty file");
    return record;
}

Result<KeyRecord> readKeyFile(const std::filesystem::path& folder, std::string_view fallbackName)
{
    const std::filesystem::path file = folder / kKeyFileName;
    // O_NOFOLLOW makes the open fail if the key file is a symbolic link, and that is reported as
    // an error.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.isValid()) {
        // A key without a file is not an error: it has the fallback name and no values. A missing
        // folder gives ENOENT as well and ends the same way.
        if (errno == ENOENT)
            return KeyRecord { std::string(fallbackName), {} };
        return fileError("cannot read " + file.string(), errno);
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            return fileError("cannot read " + file.string(), error);
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after each block, so a huge file is given up at most 8192 bytes past the limit
        // of 64 MiB and not read whole into memory.
        if (text.size() > kMaxKeyFileSize)
            return damaged("file too large");
    }
    return parseKeyFile(text);
}

Status writeKeyFile(const std::filesystem::path& folder, const KeyRecord& record)
{
    // The temporary file lies in the same folder because rename cannot cross file systems.
    // mkostemp puts the real name into pattern, which rename and unlink use later, and creates the
    // file with mode 0600, which the key file then keeps.
    std::string pattern = (folder / ".key.tmpXXXXXX").string();
    UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd.isValid())
        return fileError("cannot write in " + folder.string(), errno);
    const std::string text = formatKeyFile(record);
    int error = writeAll(fd.get(), text) ? 0 : errno;
    // The data must be on disk before the rename makes it the key's file.
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    // The close runs even after a failure, but its error counts only if there was none before, so
    // the first cause is the one reported.
    if (fd.close() != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(pattern.c_str(), (folder / kKeyFileName).c_str()) != 0)
        error = errno;
    // Removes the temporary file, while an earlier key file stays as it was, since the rename did
    // not happen. The error number was saved before unlink could change errno.
    if (error != 0) {
        ::unlink(pattern.c_str());
        return fileError("cannot write " + (folder / kKeyFileName).string(), error);
    }
    return Status::ok();
}

} // namespace tw::registry
