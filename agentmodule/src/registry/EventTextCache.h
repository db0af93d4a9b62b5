#pragma once
// EventTextCache: the category and message texts of event-log records
// (EventText.h), for many records at once. Each event source's registry key
// is read once, when a record of that source first needs it, and each
// message file is loaded once, however many records use it; what they held
// then is what every later record of the cache sees. Make one per search,
// so that a search sees the registry and the files as they are when it
// starts and the next search sees them anew.
//
// Not thread-safe; the texts are those EventCategoryText and
// EventMessageText give.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agentmodule/src/registry/EventRecord.h"
#include "platform/winerror/MessageTable.h"

namespace tw::quenra::registry {

class EventTextCache {
public:
    std::string CategoryText(std::string_view logName, const EventRecord& record);
    std::string MessageText(std::string_view logName, const EventRecord& record);
    // The message text into `text`, which keeps its room, for many records in a row.
    void MessageText(std::string_view logName, const EventRecord& record, std::string& text);

private:
    // The values of a source's key; `found` is false when the key is missing.
    struct Source {
        bool found = false;
        std::optional<std::string> categoryFile;
        std::optional<std::string> eventFiles;
        std::optional<std::string> parameterFiles;
    };

    const Source& source(std::string_view logName, std::string_view sourceName);
    // The messages of a file named in a registry value, or null when it cannot be loaded.
    const tw::winerror::MessageTable* module(const std::string& fileName);
    std::optional<std::string> eventText(const Source& source, const EventRecord& record);
    const tw::winerror::MessageTable* parameterModule(const Source& source);

    // Under the key's path.
    std::unordered_map<std::string, Source> m_sources;
    std::string m_path; // the key path last looked up, kept for its room
    // The log and source last looked up and their entry (entries of the map
    // stay in place), since a log's records mostly come from few sources.
    std::string m_lastLog;
    std::string m_lastSource;
    const Source* m_last = nullptr;
    std::unordered_map<std::string, std::optional<tw::winerror::MessageTable>> m_modules;
    std::vector<std::string> m_inserts; // the insertion strings of the record being formatted
};

} // namespace tw::quenra::registry
