#include "AgentConfig.h"

#include "CharClass.h"
#include "Format.h"
#include "SplitText.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tw::agent {
namespace {

std::optional<std::uint64_t> parseNumber(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<bool> parseFlag(std::string_view text)
{
    for (std::string_view yes : {"1", "true", "yes"})
        if (text::EqualsNoCase(text, yes))
            return true;
    for (std::string_view no : {"0", "false", "no"})
        if (text::EqualsNoCase(text, no))
            return false;
    return std::nullopt;
}

std::optional<AgentMode> parseMode(std::string_view text)
{
    for (AgentMode mode : {AgentMode::Unix, AgentMode::Windows, AgentMode::Proxy})
        if (text::EqualsNoCase(text, ModeName(mode)))
            return mode;
    return std::nullopt;
}

// Applies one entry; false when the key is unknown or the value does not fit.
bool applyEntry(AgentConfig& config, std::string_view key, const std::string& value)
{
    const auto is = [&](std::string_view name) { return text::EqualsNoCase(key, name); };
    const auto number = [&](std::uint64_t max) -> std::optional<std::uint64_t> {
        const auto parsed = parseNumber(value);
        return parsed && *parsed <= max ? parsed : std::nullopt;
    };
    const auto flag = [&](bool& target) {
        const auto parsed = parseFlag(value);
        if (parsed)
            target = *parsed;
        return parsed.has_value();
    };
    const auto setText = [&](std::string& target) {
        target = value;
        return !value.empty();
    };

    if (is("bind"))
        return setText(config.bindAddress);
    if (is("port")) {
        const auto port = number(0xFFFF);
        if (port)
            config.port = static_cast<std::uint16_t>(*port);
        return port.has_value();
    }
    if (is("mode")) {
        const auto mode = parseMode(value);
        if (mode)
            config.mode = *mode;
        return mode.has_value();
    }
    if (is("type") || is("domain")) {
        const auto word = number(0xFFFFFFFF);
        if (word)
            (is("type") ? config.typeWord : config.domainId) = static_cast<std::uint32_t>(*word);
        return word.has_value();
    }
    if (is("title"))
        return setText(config.title);
    if (is("work_folder"))
        return setText(config.workFolder);
    if (is("perl"))
        return setText(config.perl);
    if (is("module_folder"))
        return setText(config.moduleFolder);
    if (is("run_limit")) {
        const auto seconds = number(7 * 24 * 3600);
        if (seconds && *seconds > 0)
            config.runLimit = std::chrono::seconds(*seconds);
        return seconds && *seconds > 0;
    }
    if (is("output_limit")) {
        const auto bytes = number(std::uint64_t{1} << 30);
        if (bytes && *bytes > 0)
            config.outputLimit = static_cast<std::size_t>(*bytes);
        return bytes && *bytes > 0;
    }
    if (is("relay")) {
        config.relayTargets.push_back(value);
        return !value.empty();
    }
    if (is("record_folder"))
        return setText(config.recordFolder);
    if (is("information"))
        return flag(config.information);
    if (is("compatibility"))
        return flag(config.compatibility);
    if (is("log_file"))
        return setText(config.logFile);
    return false;
}

}  // namespace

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
    const text::CStringArrayEx lines = text::Split(content, "\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = text::TrimWhiteSpace(lines[i]);
        if (line.empty() || line.front() == '#' || line.front() == '!')
            continue;
        const std::size_t split = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, split);
        const std::string value(split == std::string_view::npos ? std::string_view()
                                                                : text::TrimWhiteSpace(line.substr(split)));
        if (!applyEntry(config, key, value))
            return Status::error(text::FormatText("Invalid configuration line %zu: %s", i + 1, std::string(line).c_str()));
    }
    return config;
}

Result<AgentConfig> AgentConfig::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Status::error("Cannot read the configuration file " + path);
    std::ostringstream content;
    content << file.rdbuf();
    auto config = Parse(content.str());
    if (!config)
        return Status::error(path + ": " + config.status().message());
    return config;
}

std::string AgentConfig::FileNameFor(const std::string& programPath)
{
    return programPath + ".cfg";
}

std::string DefaultWorkFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
    return (base / ("tarnwell-agent-" + std::to_string(::getuid()))).string();
}

}  // namespace tw::agent
