#pragma once
// CDspEventsFormat: the built-in Events display. Every reply carries one
// event-log record of an agent and adds one entry at the head, so the
// newest event comes first; entries leave when they are too old on arrival
// (with the remove-old option), hidden by the filter on arrival, trimmed by
// the view's store limits (UpdateAge, TrimEvents) or erased by the view.
// Clear keeps them. An event already held (the same agent, log, record
// number and times: the entry's key) is dropped, as an agent sends its
// newest records again on every new link, after a reconnect or its restart.
//
// Columns (cells): Agent (0), Age (13), Log (1), Type (2, the type's
// picture "#BMP(n)" or "?"), Type (text) (16), Date (3) and Time (4) of the
// record's generation, Source (5), Category (6), Event (7, the low 24 bits
// of the identifier), User (8), Computer (9), Description (10, the first
// line and "..."), Record # (12), Data (11, "n bytes" or "None"); cell 14
// holds the whole description, 15 the data in hexadecimal.
//
// A reply whose record block does not parse (platform/eventlog ParseRecord)
// is dropped, and the log says so. With the archive option each event also
// goes to the security database.
//
// UI thread only; the caller holds the cell-pool lock.

#include "console/display/DspBaseFormat.h"
#include "console/display/DspReplyContext.h"

namespace tw {
class Clock;
}
namespace tw::archive {
class CODBCSecurity;
}
namespace tw::connections {
class CDisplayDataReply;
}
namespace tw::eventlog {
struct RecordView;
}

namespace tw::display {

// Where an Events display archives its events, and as whom.
struct DspEventsArchive {
    archive::CODBCSecurity* security = nullptr;
    QString consoleUser;
};

class CDspEventsFormat final : public CDspBaseFormat {
public:
    // The clock gives the ages; it and the archive's database must outlive
    // the format.
    explicit CDspEventsFormat(const Clock& clock, DspEventsArchive archive = {});

    // The events stay when the view clears its format.
    void Clear() override { }

    // One agent's event (the record's connection is its index among the
    // view's agents); without a reply only the index is rebuilt.
    void NewData(const DspReplyContext& context, const connections::CDisplayDataReply* reply);
    // All off until the first call; the age limit in seconds.
    void SetOptions(bool archive, bool removeOld, std::uint32_t ageLimit);
    bool IsArchiving() const { return m_bArchive; }
    // The entry's age now, also written to its Age cell.
    std::uint32_t UpdateAge(CDspEntry& entry) const;
    // The same at `now` (seconds since 1970).
    static std::uint32_t UpdateAge(CDspEntry& entry, std::int64_t now);
    // Releases the `count` oldest entries of the entry array (all of them
    // when there are no more), then rebuilds the index.
    void TrimEvents(int count);

private:
    void archiveEvent(const connections::CDisplayDataReply& reply, const QString& user, const QString& source,
        const QString& computer, const QString& type, const eventlog::RecordView& record) const;

    const Clock& m_clock;
    DspEventsArchive m_archive;
    bool m_bArchive = false;
    bool m_bRemoveOld = false;
    std::uint32_t m_nAgeLimit = 0;
};

} // namespace tw::display
