/*
 * Reads the agent's configuration text into an AgentConfig that starts out with the built-in
 * defaults. Load reads the file, rejects UTF-16 and hands the text to Parse, which splits it into
 * lines and passes each key and value to applyEntry. The first line that does not fit ends the
 * parse with an error, so a partly filled configuration never reaches the caller. Load then makes
 * the paths that scripts depend on absolute; Parse alone leaves them as written.
 */
#include "agent/AgentConfig.h"

#include "common/text/Format.h"
#include "common/text/SplitText.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace tw::agent {
namespace {

std::optional<std::uint64_t> parseNumber(std::string_view text)
{
    int base = 10;
    // The size test leaves a bare "0x" to the decimal branch, where it fails at the 'x'. "0x1F"
    // loses its prefix and gives 31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up: "12a" stops early, "-1" does not parse as unsigned, and a
    // number beyond 64 bits reports an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text)
{
    for (std::string_view yes : { "1", "true", "yes" })
        if (text::EqualsNoCase(text, yes))
            return true;
    for (std::string_view no : { "0", "false", "no" })
        if (text::EqualsNoCase(text, no))
            return false;
    return std::nullopt;
}

std::optional<AgentMode> parseMode(std::string_view text)
{
    // Compares against ModeName, so the spellings accepted in the file are the ones that function
    // returns.
    for (AgentMode mode : { AgentMode::Unix, AgentMode::Windows, AgentMode::Proxy })
        if (text::EqualsNoCase(text, ModeName(mode)))
            return mode;
    return std::nullopt;
}

// Applies one entry; false when the key is unknown or the value does not fit.
bool applyEntry(AgentConfig& config, std::string_view key, const std::string& value)
{
    const auto is = [&](std::string_view name) { return text::EqualsNoCase(key, name); };
    // A number from `min` to `max` into any integral target.
    const auto setNumber = [&](auto& target, std::uint64_t min, std::uint64_t max) {
        // The range is checked on the 64-bit value before it is narrowed. A port of 65536 is
        // therefore refused; cast first, it would become 0.
        const auto parsed = parseNumber(value);
        if (!parsed || *parsed < min || *parsed > max)
            return false;
        target = static_cast<std::remove_reference_t<decltype(target)>>(*parsed);
        return true;
    };
    // Goes through a plain number, so that a refused value leaves the optional as it was, and an
    // unset one stays distinct from a given 0.
    const auto setOptional = [&](std::optional<std::uint32_t>& target) {
        std::uint32_t number = 0;
        const bool set = setNumber(number, 0, 0xFFFFFFFF);
        if (set)
            target = number;
        return set;
    };
    const auto setFlag = [&](bool& target) {
        const auto parsed = parseFlag(value);
        target = parsed.value_or(target);
        return parsed.has_value();
    };
    const auto setText = [&](std::string& target) {
        // The target is overwritten even by an empty value, but the false returned then makes
        // Parse drop the whole configuration.
        target = value;
        return !value.empty();
    };

    if (is("mode")) {
        const auto mode = parseMode(value);
        config.mode = mode.value_or(config.mode);
        return mode.has_value();
    }
    if (is("run_limit")) {
        std::uint32_t seconds = 0;
        const bool set = setNumber(seconds, 1, 7 * 24 * 3600);
        if (set)
            config.runLimit = std::chrono::seconds(seconds);
        return set;
    }
    if (is("receive_limit")) {
        std::uint32_t seconds = 0;
        const bool set = setNumber(seconds, 1, 24 * 3600);
        if (set)
            config.receiveLimit = std::chrono::seconds(seconds);
        return set;
    }
    if (is("event_logs")) {
        // The line replaces the list, defaults included: "System, Security" leaves just these two,
        // with the blanks around each name trimmed.
        config.eventLogs.clear();
        for (const std::string& name : text::SplitString(value, U',')) {
            const std::string_view trimmed = text::TrimWhiteSpace(name);
            if (!eventlog::CheckLogName(trimmed))
                return false;
            config.eventLogs.emplace_back(trimmed);
        }
        return !config.eventLogs.empty();
    }
    if (is("relay")) {
        // Adds to the list where the other keys replace their value, so several relay lines build
        // up the set of targets.
        config.relayTargets.push_back(value);
        return !value.empty();
    }
    if (is("port"))
        return setNumber(config.port, 0, 0xFFFF);
    // The upper bound is 2^30 bytes, 1 GiB; 0 is refused.
    if (is("output_limit"))
        return setNumber(config.outputLimit, 1, std::uint64_t { 1 } << 30);
    if (is("type"))
        return setOptional(config.typeWord);
    if (is("domain"))
        return setOptional(config.domainId);
    if (is("information"))
        return setFlag(config.information);
    if (is("compatibility"))
        return setFlag(config.compatibility);
    if (is("set_time"))
        return setFlag(config.setTime);
    if (is("run_keepers"))
        return setFlag(config.runKeepers);
    const std::pair<std::string_view, std::string*> texts[]
        = { { "bind", &config.bindAddress }, { "title", &config.title } };
    for (const auto& [name, target] : texts) {
        if (is(name))
            return setText(*target);
    }
    // Kept apart from the plain texts above because these values are also checked for being
    // relative.
    const std::pair<std::string_view, std::string*> paths[] = { { "work_folder", &config.workFolder },
        { "perl", &config.perl }, { "module_folder", &config.moduleFolder }, { "record_folder", &config.recordFolder },
        { "log_file", &config.logFile }, { "eventlog_folder", &config.eventLogFolder } };
    for (const auto& [name, target] : paths) {
        if (is(name)) {
            // One relative path is enough to set the flag, and a later absolute path does not
            // clear it.
            config.relativePaths = config.relativePaths || !value.starts_with('/');
            return setText(*target);
        }
    }
    return false;
}

} // namespace

std::uint32_t DefaultTypeWord(AgentMode mode)
{
    switch (mode) {
    case AgentMode::Windows:
        return kTypeWindowsNt | kTypeUtf16Arrays | kTypeCompression;
    case AgentMode::Proxy:
        return kTypeProxy;
    case AgentMode::Unix:
        break;
    }
    // Unix is handled after the switch so that every path returns a value. The word is 0x4 |
    // 0x8000 | 0x10000000 | 0x20000000 = 0x30008004.
    return kTypeUnix | kSubtypeLinux | kTypeUtf16Arrays | kTypeCompression;
}

std::string_view ModeName(AgentMode mode)
{
    switch (mode) {
    case AgentMode::Windows:
        return "windows";
    case AgentMode::Proxy:
        return "proxy";
    case AgentMode::Unix:
        break;
    }
    return "unix";
}

Result<AgentConfig> AgentConfig::Parse(std::string_view content)
{
    AgentConfig config;
    // An editor on another system may start the file with a byte-order mark;
    // it is no part of the first key.
    const text::CStringArrayEx lines = text::Split(codec::withoutUtf8Mark(content), "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = text::TrimWhiteSpace(lines[i]);
        if (line.empty() || line.front() == '#' || line.front() == '!')
            continue;
        // "port   7251" splits at index 4: the key is "port", and the rest is trimmed to "7251".
        // Without a blank the whole line is the key and the value is empty, which applyEntry
        // refuses for every key.
        const std::size_t split = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, split);
        const std::string value(
            split == std::string_view::npos ? std::string_view() : text::TrimWhiteSpace(line.substr(split)));
        if (!applyEntry(config, key, value))
            return Status::error(
                text::FormatText("Invalid configuration line %zu: %s", i + 1, std::string(line).c_str()));
    }
    return config;
}

Result<AgentConfig> AgentConfig::Load(const std::string& path)
{
    // A read that fails part way (a folder named, a bad disk) is no empty
    // configuration: the agent would run on its defaults.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string content;
    if (!file.isValid() || !readWhole(file.get(), content)) {
        // errno is saved before the message is put together, since the calls made for that may
        // change it.
        const int error = errno;
        return Status::error("Cannot read the configuration file " + path + ": " + std::strerror(error), error);
    }
    // Read as UTF-8, a UTF-16 file fails at its first line with a key of the
    // mark's bytes, which says nothing of the cause.
    if (codec::startsWithUtf16Mark(content))
        return Status::error("Cannot read the configuration file " + path + ": it is UTF-16 text; save it as UTF-8");
    auto config = Parse(content);
    if (!config)
        return Status::error(path + ": " + config.status().message());
    // Scripts run in connection folders of their own: a relative path handed
    // to them (the script's, Perl's, the module folder) would name a file
    // there rather than beside the folder the agent was started in.
    for (std::string* given : { &config->workFolder, &config->perl, &config->moduleFolder }) {
        // An empty path must stay empty, because that stands for the default folder or for none;
        // made absolute, it would no longer say so.
        if (given->empty())
            continue;
        std::error_code unnamed;
        // This overload reports through the error code instead of throwing, and it does not need
        // the path to exist.
        const std::filesystem::path whole = std::filesystem::absolute(*given, unnamed);
        if (unnamed)
            return Status::error(path + ": Cannot find the full path of " + *given + ": " + unnamed.message());
        *given = whole.string();
    }
    return config;
}

std::string AgentConfig::FileNameFor(const std::string& programPath)
{
    // The suffix is appended, not exchanged: "/opt/agent.bin" gives "/opt/agent.bin.cfg".
    return programPath + ".cfg";
}

std::string DefaultWorkFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
    // Scripts run in folders below it, where a relative name means another place.
    std::error_code unnamed;
    base = std::filesystem::absolute(base, unnamed);
    if (unnamed)
        base = "/tmp";
    // The user id keeps agents of different users apart: with TMPDIR unset, user 1000 gets
    // /tmp/tarnwell-agent-1000. The folder is only named here, not created.
    return (base / ("tarnwell-agent-" + std::to_string(::getuid()))).string();
}

} // namespace tw::agent
