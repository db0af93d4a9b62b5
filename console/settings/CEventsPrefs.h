#pragma once
// CEventsPrefs: the options of the Events display's store, kept in the
// settings store under "Prefs Events Store ..." keys: whether the entries
// are limited to a maximum count ("Maximum", 1; "MaxEntries", 1000, 10 to
// 999,999), whether old entries are removed ("Remove", 1; "RemoveAfter"
// seconds, 172,800, at least 5), whether entries are archived in the
// security database ("SaveODBC", 0), how many entries per log an agent sends
// first ("InitialLoad", 25), and whether entries are coloured by age
// ("UseColours", 1) through ranges of background ("BackGround"), text
// colour ("ForeGround", Windows RGB values) and bound in seconds
// ("TimeRange"), sorted by bound. "Saved" tells a load that options were
// stored; without it the built-in values apply.
//
// A plain value; the settings store handed in is used only during the call.

#include <QList>

#include <cstdint>

namespace tw {
class SettingsStore;
}

namespace tw::settings {

struct EventsColourRange {
    std::uint32_t background = 0;
    std::uint32_t text = 0;
    std::uint32_t bound = 0; // seconds
};

class CEventsPrefs final {
public:
    CEventsPrefs() { Reset(); }

    // The four flags off, the numbers 0, -1 and -1, no ranges.
    void Reset();
    // The built-in values, three colour ranges.
    void SetDefaults();
    // Writes the options (`save`), or reads them: the built-in values when
    // none were stored; the lists cut to the shortest, the numbers bounded,
    // the ranges sorted.
    void LoadSave(SettingsStore& store, bool save);

    bool IsLimitEntries() const { return m_limitEntries; }
    bool IsRemoveOld() const { return m_removeOld; }
    bool IsSaveOdbc() const { return m_saveOdbc; }
    bool IsColourCoding() const { return m_colourCoding; }
    std::uint32_t GetMaxEntries() const { return std::uint32_t(m_maxEntries); }
    std::uint32_t GetInitialLoad() const { return std::uint32_t(m_initialLoad); }
    std::uint32_t GetRemoveAfter() const { return std::uint32_t(m_removeAfter); }
    const QList<EventsColourRange>& GetRanges() const { return m_ranges; }

    void SetLimitEntries(bool on) { m_limitEntries = on; }
    void SetRemoveOld(bool on) { m_removeOld = on; }
    void SetSaveOdbc(bool on) { m_saveOdbc = on; }
    void SetColourCoding(bool on) { m_colourCoding = on; }
    void SetMaxEntries(std::int32_t count) { m_maxEntries = count; }
    void SetInitialLoad(std::int32_t count) { m_initialLoad = count; }
    void SetRemoveAfter(std::int32_t seconds) { m_removeAfter = seconds; }
    // Appends the range and sorts the ranges by bound (equal bounds keep
    // their order).
    void AddRange(const EventsColourRange& range);

private:
    void sortRanges();

    bool m_limitEntries = false;
    bool m_removeOld = false;
    bool m_saveOdbc = false;
    bool m_colourCoding = false;
    std::int32_t m_maxEntries = -1;
    std::int32_t m_initialLoad = 0;
    std::int32_t m_removeAfter = -1;
    QList<EventsColourRange> m_ranges;
};

} // namespace tw::settings
