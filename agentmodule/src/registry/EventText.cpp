#include "agentmodule/src/registry/EventText.h"

#include <charconv>
#include <optional>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/registry/EnvironmentText.h"
#include "agentmodule/src/registry/MessageFile.h"
#include "agentmodule/src/registry/RootKey.h"
#include "common/text/SplitText.h"
#include "common/text/StringArrayJoin.h"
#include "platform/winerror/MessageFormatter.h"

namespace tw::quenra::registry {
namespace {

constexpr std::size_t kMaxPathValue = 260;
constexpr std::size_t kMaxFileListValue = 4096;
constexpr std::size_t kMaxFileName = 260;
constexpr std::uint32_t kParameterTextChars = 512;

std::optional<RegistryKey> openSourceKey(std::string_view logName, const EventRecord& record)
{
    std::string path = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\";
    path += logName;
    path += '\\';
    path += record.sourceName;
    auto key = OpenKey(RootKey::LocalMachine, path);
    if (!key)
        return std::nullopt;
    return std::move(*key);
}

// A value read into a buffer of `limit` bytes: its text and the NUL must fit.
std::optional<std::string> readText(const RegistryKey& key, std::string_view name, std::size_t limit)
{
    auto value = key.registry.value(key.path, name);
    if (!value)
        return std::nullopt;
    std::string text = value->data.substr(0, value->data.find('\0'));
    if (text.size() + 1 > limit)
        return std::nullopt;
    return text;
}

std::optional<tw::winerror::MessageTable> loadModule(std::string_view fileName)
{
    const std::string expanded = ExpandEnvironmentText(fileName);
    if (expanded.empty() || expanded.size() + 1 > kMaxFileName)
        return std::nullopt;
    auto table = LoadMessageFile(expanded);
    if (!table)
        return std::nullopt;
    return std::move(*table);
}

std::optional<std::string> eventText(const RegistryKey& key, const EventRecord& record)
{
    const std::optional<std::string> files = readText(key, "EventMessageFile", kMaxFileListValue);
    if (!files)
        return std::nullopt;
    const tw::winerror::MessageInserts inserts { true, record.strings, true };
    for (const std::string& file : tw::text::SplitString(*files, ';')) {
        const std::optional<tw::winerror::MessageTable> module = loadModule(file);
        if (!module)
            continue;
        auto text = tw::winerror::FormatMessageText(&*module, record.eventId, inserts, kMaxEventMessageText + 1);
        if (text && !text->empty())
            return text;
    }
    return std::nullopt;
}

std::optional<tw::winerror::MessageTable> parameterModule(const RegistryKey& key)
{
    const std::optional<std::string> files = readText(key, "ParameterMessageFile", kMaxFileListValue);
    if (!files)
        return std::nullopt;
    for (const std::string& file : tw::text::SplitString(*files, ';')) {
        if (auto module = loadModule(file))
            return module;
    }
    return std::nullopt;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void replaceParameters(std::string& text, const tw::winerror::MessageTable& module)
{
    std::size_t replacements = 0;
    std::size_t at = text.find("%%");
    while (at != std::string::npos && replacements < kMaxParameterReplacements) {
        std::size_t end = at + 2;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end == at + 2) {
            at = text.find("%%", at + 1);
            continue;
        }
        std::uint32_t number = 0;
        const auto [last, error] = std::from_chars(text.data() + at + 2, text.data() + end, number);
        std::optional<std::string> parameter;
        if (error == std::errc() && last == text.data() + end)
            parameter = tw::winerror::FormatMessageText(&module, number, {}, kParameterTextChars);
        if (parameter && parameter->size() > 2 && parameter->ends_with("\r\n"))
            parameter->resize(parameter->size() - 2);
        if (!parameter || text.size() - (end - at) + parameter->size() > kMaxEventMessageText) {
            at = text.find("%%", end);
            continue;
        }
        text.replace(at, end - at, *parameter);
        ++replacements;
        at = text.find("%%", at);
    }
}

} // namespace

std::string EventCategoryText(std::string_view logName, const EventRecord& record)
{
    const std::optional<RegistryKey> key = openSourceKey(logName, record);
    if (!key)
        return {};
    std::optional<std::string> file = readText(*key, "CategoryMessageFile", kMaxPathValue);
    if (!file)
        file = readText(*key, "EventMessageFile", kMaxPathValue);
    if (!file)
        return {};
    const std::optional<tw::winerror::MessageTable> module = loadModule(*file);
    if (!module)
        return {};
    std::optional<std::string> text
        = tw::winerror::FormatMessageText(&*module, record.category, {}, kMaxEventMessageText + 1);
    if (!text)
        return {};
    return text->substr(0, text->find("\r\n"));
}

std::string EventMessageText(std::string_view logName, const EventRecord& record)
{
    const std::optional<RegistryKey> key = openSourceKey(logName, record);
    std::optional<std::string> text = key ? eventText(*key, record) : std::nullopt;
    if (!text)
        text = tw::text::JoinLines(record.strings);
    if (key && text->find("%%") != std::string::npos) {
        if (const std::optional<tw::winerror::MessageTable> module = parameterModule(*key))
            replaceParameters(*text, *module);
    }
    return CutAtCharacter(std::move(*text), kMaxEventMessageText);
}

} // namespace tw::quenra::registry
