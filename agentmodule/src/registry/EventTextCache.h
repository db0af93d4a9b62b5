#pragma once
// EventTextCache: the category and message texts of event-log records
// (EventText.h), for many records at once. Each event source's registry key
// is read once, when a record of that source first needs it, and each
// message file is loaded once, however many records use it; what they held
// then is what every later record of the cache sees. A source's category
// texts are worked out once per category, and its message texts are
// prepared once per event identifier (escapes and line breaks done, the
// places of the inserts kept), so that a record's message only has its
// strings put in. Make one per search, so that a search sees the registry
// and the files as they are when it starts and the next search sees them
// anew.
//
// Not thread-safe; the texts are those EventCategoryText and
// EventMessageText give.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agentmodule/src/registry/EventRecord.h"
#include "platform/winerror/MessageFormatter.h"
#include "platform/winerror/MessageTable.h"

namespace tw::quenra::registry {

class EventTextCache {
public:
    // What the cache holds of one event source: the values of its key, and
    // what has been worked out through them. Valid while the cache lives.
    class Source {
    private:
        friend class EventTextCache;

        // The texts of one event identifier, one per message file that has
        // one, in the files' order, as far as the files have been looked at.
        struct Event {
            std::vector<tw::winerror::PreparedMessage> texts;
            std::size_t filesSeen = 0;
        };

        bool found = false; // false when the key is missing
        std::optional<std::string> categoryFile;
        std::optional<std::string> eventFiles;
        std::optional<std::string> parameterFiles;
        std::vector<std::string> eventFileList; // the event files, when their value fits
        std::unordered_map<std::uint16_t, std::string> categories;
        std::unordered_map<std::uint32_t, Event> events;
        bool parametersSought = false;
        const tw::winerror::MessageTable* parameters = nullptr;
    };

    // The source of the records of `sourceName` in `logName`.
    Source& SourceOf(std::string_view logName, std::string_view sourceName);
    // The source's key was found. The records of a source not registered
    // have no category text, and their message is their insertion strings
    // joined by CR LF (cut as every message is).
    static bool Registered(const Source& source) { return source.found; }
    // The text of category `category` of `source`; valid while the cache lives.
    const std::string& CategoryText(Source& source, std::uint16_t category);
    // The message text of a record of `source` into `text`, which keeps its
    // room, for many records in a row.
    void MessageText(Source& source, const EventRecord& record, std::string& text);

    // The same, the source looked up for the record.
    std::string CategoryText(std::string_view logName, const EventRecord& record);
    std::string MessageText(std::string_view logName, const EventRecord& record);

private:
    // The messages of a file named in a registry value, or null when it cannot be loaded.
    const tw::winerror::MessageTable* module(const std::string& fileName);
    // The record's text from the first event file that gives one, into `text`.
    bool eventText(Source& source, const EventRecord& record, std::string& text);
    // Prepares the text of `eventId` of the next event file that has one.
    bool prepareNext(Source& source, Source::Event& event, std::uint32_t eventId);
    const tw::winerror::MessageTable* parameterModule(Source& source);

    // Under the key's path.
    std::unordered_map<std::string, Source> m_sources;
    std::string m_path; // the key path last looked up, kept for its room
    // The log and source last looked up and their entry (entries of the map
    // stay in place), since a log's records mostly come from few sources.
    std::string m_lastLog;
    std::string m_lastSource;
    Source* m_last = nullptr;
    std::unordered_map<std::string, std::optional<tw::winerror::MessageTable>> m_modules;
    const std::string m_noText;
};

} // namespace tw::quenra::registry
