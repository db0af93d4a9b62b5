#include "agentmodule/src/registry/RegistryHive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "agentmodule/src/core/PathText.h"
#include "platform/codec/HexDigits.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/FileLock.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

using tw::registry::RegistryValue;

constexpr std::uint32_t kBadDatabase = 1009;
constexpr off_t kLargestHive = 64 * 1024 * 1024;
constexpr std::string_view kHiveHeader = "TWHIVE 2";
constexpr std::string_view kHiveHeaderWithoutEnd = "TWHIVE 1"; // files written before the end line

// "-" stands for no bytes, so that no field of a line is empty.
std::string hex(std::string_view bytes)
{
    return bytes.empty() ? "-" : codec::hexOfBytes(bytes, codec::HexLetters::Lower);
}

std::optional<std::string> unhex(std::string_view text)
{
    if (text == "-")
        return std::string();
    if (text.empty())
        return std::nullopt;
    return codec::bytesOfHex(text);
}

std::string join(const std::string& path, const std::string& name)
{
    return path.empty() ? name : path + "\\" + name;
}

using HiveKey = tw::registry::KeyContents;

// "end <keys> <values>": the counts of the lines above it.
bool endLineMatches(std::istringstream& fields, const std::vector<HiveKey>& keys)
{
    std::size_t keyCount = 0;
    std::size_t valueCount = 0;
    std::string rest;
    if (!(fields >> keyCount >> valueCount) || fields >> rest)
        return false;
    std::size_t values = 0;
    for (const HiveKey& key : keys)
        values += key.values.size();
    return keyCount == keys.size() && valueCount == values;
}

Result<std::vector<HiveKey>> parseHive(const std::string& text)
{
    const Status bad = Status::error("not a hive file", static_cast<int>(kBadDatabase));
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || (line != kHiveHeader && line != kHiveHeaderWithoutEnd))
        return bad;
    // Files of the first version have no end line; every later one must end
    // with it, and with its line end, so a cut file is refused.
    const bool needsEnd = line == kHiveHeader;
    bool ended = false;
    std::vector<HiveKey> keys;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (ended)
            return bad;
        if (needsEnd && kind == "end") {
            if (!endLineMatches(fields, keys) || text.back() != '\n')
                return bad;
            ended = true;
        } else if (kind == "key") {
            std::string path;
            std::string rest;
            const auto decoded = fields >> path ? unhex(path) : std::nullopt;
            if (!decoded || fields >> rest || !tw::registry::Registry::checkKeyPath(*decoded))
                return bad;
            keys.push_back({ *decoded, {} });
        } else if (kind == "value") {
            std::uint32_t type = 0;
            std::string name;
            std::string data;
            std::string rest;
            if (keys.empty() || !(fields >> type >> name >> data) || fields >> rest)
                return bad;
            const auto decodedName = unhex(name);
            const auto decodedData = unhex(data);
            // The registry holds a REG_DWORD of four bytes only.
            if (!decodedName || !decodedData
                || (static_cast<tw::registry::ValueType>(type) == tw::registry::ValueType::Dword
                    && decodedData->size() != 4))
                return bad;
            keys.back().values.push_back({ *decodedName, static_cast<tw::registry::ValueType>(type), *decodedData });
        } else {
            return bad;
        }
    }
    if (keys.empty() || !keys.front().path.empty() || ended != needsEnd)
        return bad;
    return keys;
}

Result<std::string> readHiveFile(const std::string& file)
{
    if (!IsPathText(file))
        return Status::error("not a file name", static_cast<int>(winerror::ERROR_INVALID_NAME));
    // Without a writer, a FIFO's open would wait for one: only regular files are read.
    const UniqueFd input(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat facts { };
    if (!input.isValid() || ::fstat(input.get(), &facts) != 0)
        return Status::error("cannot open " + file, static_cast<int>(winerror::ErrorFromErrno(errno)));
    if (!S_ISREG(facts.st_mode) || facts.st_size > kLargestHive)
        return Status::error("not a hive file", static_cast<int>(kBadDatabase));
    std::string text(static_cast<std::size_t>(facts.st_size), '\0');
    const ssize_t count = readFull(input.get(), text.data(), text.size());
    if (count < 0)
        return Status::error("cannot read " + file, static_cast<int>(winerror::ErrorFromErrno(errno)));
    if (static_cast<std::size_t>(count) < text.size())
        return Status::error("the file shrank while read", static_cast<int>(kBadDatabase));
    return text;
}

// The keys of a hive text, or why there is no text.
Result<std::vector<HiveKey>> parseHiveText(const Result<std::string>& text)
{
    if (!text)
        return text.status();
    return parseHive(*text);
}

// The key and everything below it in the hive file's form, as one state of
// the registry while other processes change it.
Result<std::string> hiveText(const RegistryKey& key)
{
    const Result<std::vector<HiveKey>> tree = key.registry.tree(key.path);
    if (!tree)
        return tree.status();
    std::string text = std::string(kHiveHeader) + "\n";
    std::size_t values = 0;
    for (const HiveKey& each : *tree) {
        text += "key " + hex(each.path) + "\n";
        for (const RegistryValue& value : each.values)
            text += "value " + std::to_string(static_cast<std::uint32_t>(value.type)) + " " + hex(value.name) + " "
                + hex(value.data) + "\n";
        values += each.values.size();
    }
    text += "end " + std::to_string(tree->size()) + " " + std::to_string(values) + "\n";
    return text;
}

// Empties the key in place, then writes the hive's keys and values into it.
Status refill(const RegistryKey& key, const std::vector<HiveKey>& hive)
{
    const auto names = key.registry.subKeys(key.path);
    const auto values = key.registry.values(key.path);
    if (!names || !values)
        return !names ? names.status() : values.status();
    for (const std::string& name : *names) {
        if (Status removed = key.registry.deleteKey(join(key.path, name)); !removed)
            return removed;
    }
    for (const RegistryValue& value : *values) {
        if (Status removed = key.registry.deleteValue(key.path, value.name); !removed)
            return removed;
    }
    for (const HiveKey& each : hive) {
        const std::string path = join(key.path, each.path);
        if (Status created = key.registry.createKey(path); !created)
            return created;
        for (const RegistryValue& value : each.values) {
            if (Status set = key.registry.setValue(path, value); !set)
                return set;
        }
    }
    return Status::ok();
}

} // namespace

Status SaveHive(const RegistryKey& key, const std::string& file, bool replace)
{
    if (!IsPathText(file))
        return Status::error("not a file name", static_cast<int>(winerror::ERROR_INVALID_NAME));
    const Result<std::string> text = hiveText(key);
    if (!text)
        return text.status();
    // A file replaced goes through a temporary file of a name of its own, so
    // no other file beside it is touched.
    if (replace) {
        const Status written = writeFileAtomically(file, *text, 0600);
        if (!written)
            return Status::error("cannot replace " + file, static_cast<int>(winerror::ErrorFromErrno(written.code())));
        return Status::ok();
    }
    const UniqueFd output(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!output.isValid()) {
        const int error = errno;
        return Status::error("cannot create " + file,
            static_cast<int>(error == EEXIST ? winerror::ERROR_ALREADY_EXISTS : winerror::ErrorFromErrno(error)));
    }
    if (!writeAll(output.get(), *text)) {
        const int error = errno;
        ::unlink(file.c_str());
        return Status::error("cannot write " + file, static_cast<int>(winerror::ErrorFromErrno(error)));
    }
    return Status::ok();
}

Status RestoreHive(const RegistryKey& key, const std::string& file)
{
    const Result<std::vector<HiveKey>> hive = parseHiveText(readHiveFile(file));
    if (!hive)
        return hive.status();
    // A key below the root is exchanged whole with the tree built beside it.
    const auto folder = key.registry.folderOf(key.path);
    if (!folder)
        return folder.status();
    if (*folder != key.registry.root())
        return key.registry.replaceTree(key.path, *hive);
    // The root key keeps its place, so what it holds is replaced key by key;
    // a step that fails puts back what it held, and the first failure is
    // the answer.
    const Result<std::vector<HiveKey>> old = parseHiveText(hiveText(key));
    if (!old)
        return old.status();
    const Status restored = refill(key, *hive);
    if (!restored)
        (void)refill(key, *old);
    return restored;
}

Status CheckHive(const std::string& file)
{
    return parseHiveText(readHiveFile(file)).status();
}

Result<UniqueFd> HoldHiveFile(const std::string& file)
{
    if (!IsPathText(file))
        return Status::error("not a file name", static_cast<int>(winerror::ERROR_INVALID_NAME));
    for (;;) {
        // As readHiveFile opens it: a FIFO's open would wait for a writer.
        UniqueFd held(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (!held.isValid())
            return Status::error("cannot open " + file, static_cast<int>(winerror::ErrorFromErrno(errno)));
        int locked = -1;
        while ((locked = ::flock(held.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) { }
        if (locked != 0 && errno == EWOULDBLOCK)
            return Status::error(file + " is a loaded hive's", static_cast<int>(winerror::ERROR_SHARING_VIOLATION));
        if (locked != 0)
            return Status::error("cannot lock " + file, static_cast<int>(winerror::ErrorFromErrno(errno)));
        // The holder before may have unloaded between the open and the lock,
        // putting its written tree in a new file under the name: that one
        // is the file to hold.
        errno = 0;
        if (namesOpenFile(file.c_str(), held.get()))
            return held;
        if (errno != 0)
            return Status::error("cannot open " + file, static_cast<int>(winerror::ErrorFromErrno(errno)));
    }
}

} // namespace tw::quenra::registry
