/*
 * Works out event texts in steps that remember their results, failures included. SourceOf turns a
 * log and a source name into an entry with the key's values, module turns a file name into a
 * loaded message table, and the text routines combine both with the record. Entries are added to
 * the maps and not taken out, which keeps the pointers and references to them valid. A message is
 * formatted or joined first, then has its parameters replaced, and is cut to length last.
 */
#include "agentmodule/src/registry/EventTextCache.h"

#include <algorithm>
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
    // The NUL counts against the limit: with 260, a text of 259 bytes fits and one of 260 does
    // not. The pointer leads into `text` and must not outlive it.
    return text && text->size() + 1 <= limit ? &*text : nullptr;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Each round either puts a parameter in or moves `at` forward. The cap on replacements ends the
// scan when a parameter text holds its own number and would otherwise be replaced for ever.
void replaceParameters(std::string& text, const tw::winerror::MessageTable& module)
{
    std::size_t replacements = 0;
    std::size_t at = text.find("%%");
    while (at != std::string::npos && replacements < kMaxParameterReplacements) {
        std::size_t end = at + 2;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end == at + 2) {
            // Only one character is passed over: in "%%%5" the pair at 0 has no digits after it,
            // and the search from 1 finds "%%5".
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
        // With 65530 bytes of text, "%%5" and a parameter of 10 bytes, the result would be 65530 -
        // 3 + 10 = 65537 bytes, over the limit, so the placeholder stays and the scan goes on
        // behind it.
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

EventTextCache::Source& EventTextCache::SourceOf(std::string_view logName, std::string_view sourceName)
{
    // The null check matters on the first call, when both remembered names are still empty and
    // would match empty arguments.
    if (m_last != nullptr && m_lastSource == sourceName && m_lastLog == logName)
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
    // The entry is made before the key is opened, so a missing key is remembered too, with `found`
    // false, and is not tried again for the next record.
    Source& entry = m_sources[m_path];
    m_last = &entry;
    const auto key = OpenKey(RootKey::LocalMachine, m_path);
    if (!key)
        return entry;
    entry.found = true;
    entry.categoryFile = event_text_cache::readText(*key, "CategoryMessageFile");
    entry.eventFiles = event_text_cache::readText(*key, "EventMessageFile");
    entry.parameterFiles = event_text_cache::readText(*key, "ParameterMessageFile");
    if (const std::string* files = event_text_cache::fitting(entry.eventFiles, event_text_cache::kMaxFileListValue))
        entry.eventFileList = tw::text::SplitString(*files, ';');
    return entry;
}

const tw::winerror::MessageTable* EventTextCache::module(const std::string& fileName)
{
    // The empty optional goes into the map first. If the name does not expand or the file does not
    // load, it stays there, and later calls get null without another try.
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

bool EventTextCache::prepareNext(Source& source, Source::Event& event, std::uint32_t eventId)
{
    // `filesSeen` moves past a file whether or not it has the text, so the next call goes on where
    // this one stopped.
    while (event.filesSeen < source.eventFileList.size()) {
        const tw::winerror::MessageTable* table = module(source.eventFileList[event.filesSeen++]);
        if (const std::string* text = table != nullptr ? table->Find(eventId) : nullptr) {
            event.texts.emplace_back(*text, true, true);
            return true;
        }
    }
    return false;
}

bool EventTextCache::eventText(Source& source, const EventRecord& record, std::string& text)
{
    if (source.eventFileList.empty())
        return false;
    Source::Event& event = source.events[record.eventId];
    // Walks the prepared texts and prepares one more only when they run out. If the first of two
    // files lacks the identifier, the first record makes prepareNext look at both, leaving one
    // text and `filesSeen` at 2; the next record uses that text at once. A text that cannot be
    // formatted, comes out empty or is too long sends the loop on to the next.
    for (std::size_t file = 0;; ++file) {
        if (file == event.texts.size() && !prepareNext(source, event, record.eventId))
            return false;
        constexpr std::size_t kBuffer = kMaxEventMessageText + 1;
        if (event.texts[file].Format(record.strings, text, tw::winerror::MostBytesInBuffer(kBuffer)) && !text.empty()
            && tw::winerror::FitsInBuffer(text, kBuffer))
            return true;
    }
}

const tw::winerror::MessageTable* EventTextCache::parameterModule(Source& source)
{
    if (source.parametersSought)
        return source.parameters;
    source.parametersSought = true;
    const std::string* files = event_text_cache::fitting(source.parameterFiles, event_text_cache::kMaxFileListValue);
    if (files == nullptr)
        return nullptr;
    // The first file that loads is the only one used: a number it lacks is not looked for in the
    // files after it.
    for (const std::string& file : tw::text::SplitString(*files, ';')) {
        if (const tw::winerror::MessageTable* table = module(file)) {
            source.parameters = table;
            break;
        }
    }
    return source.parameters;
}

const std::string& EventTextCache::CategoryText(Source& source, std::uint16_t category)
{
    if (!source.found)
        return m_noText;
    const auto [place, added] = source.categories.try_emplace(category);
    if (!added)
        return place->second;
    const std::string* file = event_text_cache::fitting(source.categoryFile, event_text_cache::kMaxPathValue);
    if (file == nullptr)
        file = event_text_cache::fitting(source.eventFiles, event_text_cache::kMaxPathValue);
    const tw::winerror::MessageTable* table = file != nullptr ? module(*file) : nullptr;
    if (table == nullptr)
        return place->second;
    if (std::optional<std::string> text
        = tw::winerror::FormatMessageText(table, category, {}, kMaxEventMessageText + 1)) {
        // Without a CR LF, find gives npos, the largest size, so min keeps the whole text;
        // "Disk\r\nMore" is cut at 4 to "Disk".
        text->resize(std::min(text->size(), text->find("\r\n")));
        place->second = std::move(*text);
    }
    return place->second;
}

void EventTextCache::MessageText(Source& source, const EventRecord& record, std::string& text)
{
    if (!source.found || !eventText(source, record, text))
        tw::text::JoinLinesInto(record.strings, text);
    if (source.found && text.find("%%") != std::string::npos) {
        if (const tw::winerror::MessageTable* table = parameterModule(source))
            event_text_cache::replaceParameters(text, *table);
    }
    if (text.size() > kMaxEventMessageText)
        text = tw::text::CutAtCharacter(std::move(text), kMaxEventMessageText);
}

std::string EventTextCache::CategoryText(std::string_view logName, const EventRecord& record)
{
    return CategoryText(SourceOf(logName, record.sourceName), record.category);
}

std::string EventTextCache::MessageText(std::string_view logName, const EventRecord& record)
{
    std::string text;
    MessageText(SourceOf(logName, record.sourceName), record, text);
    return text;
}

} // namespace tw::quenra::registry
