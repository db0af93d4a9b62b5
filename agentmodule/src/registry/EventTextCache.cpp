#include "agentmodule/src/registry/EventTextCache.h"

#include <charconv>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/registry/EnvironmentText.h"
#include "agentmodule/src/registry/EventText.h"
#include "agentmodule/src/registry/MessageFile.h"
#include "agentmodule/src/registry/RootKey.h"
#include "common/text/SplitText.h"
#include "common/text/StringArrayJoin.h"
#include "common/text/StringUtilities.h"
#include "platform/winerror/MessageFormatter.h"

namespace tw::quenra::registry {
namespace event_text_cache {

constexpr std::size_t kMaxPathValue = 260;
constexpr std::size_t kMaxFileListValue = 4096;
constexpr std::size_t kMaxFileName = 260;
constexpr std::uint32_t kParameterTextChars = 512;

// A value's text up to its first NUL.
std::optional<std::string> readText(const RegistryKey& key, std::string_view name)
{
    auto value = key.registry.value(key.path, name);
    if (!value)
        return std::nullopt;
    return value->data.substr(0, value->data.find('\0'));
}

// The text when it and its NUL fit in a buffer of `limit` bytes.
const std::string* fitting(const std::optional<std::string>& text, std::size_t limit)
{
    return text && text->size() + 1 <= limit ? &*text : nullptr;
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

} // namespace event_text_cache

const EventTextCache::Source& EventTextCache::source(std::string_view logName, std::string_view sourceName)
{
    if (m_last != nullptr && m_lastLog == logName && m_lastSource == sourceName)
        return *m_last;
    m_path.assign("SYSTEM\\CurrentControlSet\\Services\\EventLog\\");
    m_path += logName;
    m_path += '\\';
    m_path += sourceName;
    m_lastLog.assign(logName);
    m_lastSource.assign(sourceName);
    if (const auto found = m_sources.find(m_path); found != m_sources.end()) {
        m_last = &found->second;
        return found->second;
    }
    Source& entry = m_sources[m_path];
    m_last = &entry;
    const auto key = OpenKey(RootKey::LocalMachine, m_path);
    if (!key)
        return entry;
    entry.found = true;
    entry.categoryFile = event_text_cache::readText(*key, "CategoryMessageFile");
    entry.eventFiles = event_text_cache::readText(*key, "EventMessageFile");
    entry.parameterFiles = event_text_cache::readText(*key, "ParameterMessageFile");
    return entry;
}

const tw::winerror::MessageTable* EventTextCache::module(const std::string& fileName)
{
    const auto [place, added] = m_modules.try_emplace(fileName);
    if (added) {
        const std::string expanded = ExpandEnvironmentText(fileName);
        if (!expanded.empty() && expanded.size() + 1 <= event_text_cache::kMaxFileName) {
            if (auto table = LoadMessageFile(expanded))
                place->second = std::move(*table);
        }
    }
    return place->second ? &*place->second : nullptr;
}

std::optional<std::string> EventTextCache::eventText(const Source& source, const EventRecord& record)
{
    const std::string* files = event_text_cache::fitting(source.eventFiles, event_text_cache::kMaxFileListValue);
    if (files == nullptr)
        return std::nullopt;
    m_inserts.assign(record.strings.begin(), record.strings.end());
    const tw::winerror::MessageInserts inserts { true, m_inserts, true };
    for (const std::string& file : tw::text::SplitString(*files, ';')) {
        const tw::winerror::MessageTable* table = module(file);
        if (table == nullptr)
            continue;
        auto text = tw::winerror::FormatMessageText(table, record.eventId, inserts, kMaxEventMessageText + 1);
        if (text && !text->empty())
            return text;
    }
    return std::nullopt;
}

const tw::winerror::MessageTable* EventTextCache::parameterModule(const Source& source)
{
    const std::string* files = event_text_cache::fitting(source.parameterFiles, event_text_cache::kMaxFileListValue);
    if (files == nullptr)
        return nullptr;
    for (const std::string& file : tw::text::SplitString(*files, ';')) {
        if (const tw::winerror::MessageTable* table = module(file))
            return table;
    }
    return nullptr;
}

std::string EventTextCache::CategoryText(std::string_view logName, const EventRecord& record)
{
    const Source& entry = source(logName, record.sourceName);
    if (!entry.found)
        return {};
    const std::string* file = event_text_cache::fitting(entry.categoryFile, event_text_cache::kMaxPathValue);
    if (file == nullptr)
        file = event_text_cache::fitting(entry.eventFiles, event_text_cache::kMaxPathValue);
    const tw::winerror::MessageTable* table = file != nullptr ? module(*file) : nullptr;
    if (table == nullptr)
        return {};
    std::optional<std::string> text
        = tw::winerror::FormatMessageText(table, record.category, {}, kMaxEventMessageText + 1);
    if (!text)
        return {};
    return text->substr(0, text->find("\r\n"));
}

std::string EventTextCache::MessageText(std::string_view logName, const EventRecord& record)
{
    std::string text;
    MessageText(logName, record, text);
    return text;
}

void EventTextCache::MessageText(std::string_view logName, const EventRecord& record, std::string& text)
{
    const Source& entry = source(logName, record.sourceName);
    if (std::optional<std::string> found = entry.found ? eventText(entry, record) : std::nullopt)
        text = std::move(*found);
    else
        tw::text::JoinLinesInto(record.strings, text);
    if (entry.found && text.find("%%") != std::string::npos) {
        if (const tw::winerror::MessageTable* table = parameterModule(entry))
            event_text_cache::replaceParameters(text, *table);
    }
    text = tw::text::CutAtCharacter(std::move(text), kMaxEventMessageText);
}

} // namespace tw::quenra::registry
