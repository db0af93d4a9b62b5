/*
 * Moves the Events options between memory and the settings store. LoadSave serves both directions:
 * saving writes the members as they stand, while loading starts from Reset, takes the stored or
 * built-in values, then bounds the numbers and sorts the ranges. The colour ranges travel as three
 * parallel integer lists matched by position. Numbers are bounded only on loading, so a maximum
 * set to 3 is saved as 3 and comes back as 10.
 */
#include "console/settings/CEventsPrefs.h"

#include "console/base/SettingsStore.h"

#include <algorithm>

namespace tw::settings {
namespace cevents_prefs {

QString key(const char* name)
{
    return QStringLiteral("Prefs Events Store ") + QLatin1StringView(name);
}

constexpr std::uint32_t rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    // Red takes the lowest byte: rgb(194, 0, 0) is 194, and white is 0xFFFFFF.
    return red | (green << 8) | (blue << 16);
}

} // namespace cevents_prefs

void CEventsPrefs::Reset()
{
    m_limitEntries = m_removeOld = m_saveOdbc = m_colourCoding = false;
    m_initialLoad = 0;
    m_maxEntries = -1;
    m_removeAfter = -1;
    m_ranges.clear();
}

void CEventsPrefs::SetDefaults()
{
    using cevents_prefs::rgb;
    m_limitEntries = m_removeOld = m_colourCoding = true;
    m_saveOdbc = false;
    m_maxEntries = 1000;
    m_initialLoad = 25;
    // 48 hours in seconds.
    m_removeAfter = 172800;
    const std::uint32_t white = rgb(255, 255, 255);
    // The bounds are 15 minutes, one hour and one day, already in ascending order.
    m_ranges = { { rgb(194, 0, 0), white, 900 }, { rgb(128, 128, 128), white, 3600 },
        { rgb(222, 222, 222), rgb(0, 0, 0), 86400 } };
}

void CEventsPrefs::AddRange(const EventsColourRange& range)
{
    m_ranges.append(range);
    sortRanges();
}

void CEventsPrefs::sortRanges()
{
    std::stable_sort(m_ranges.begin(), m_ranges.end(),
        [](const EventsColourRange& a, const EventsColourRange& b) { return a.bound < b.bound; });
}

void CEventsPrefs::LoadSave(SettingsStore& store, bool save)
{
    using cevents_prefs::key;
    if (save) {
        store.SetBool(key("Saved"), true);
        store.SetBool(key("Maximum"), m_limitEntries);
        store.SetBool(key("Remove"), m_removeOld);
        store.SetBool(key("SaveODBC"), m_saveOdbc);
        store.SetBool(key("UseColours"), m_colourCoding);
        store.SetInt(key("InitialLoad"), m_initialLoad);
        store.SetInt(key("MaxEntries"), m_maxEntries);
        store.SetInt(key("RemoveAfter"), m_removeAfter);
        QList<qint32> backgrounds;
        QList<qint32> texts;
        QList<qint32> bounds;
        for (const EventsColourRange& range : m_ranges) {
            // The store's lists hold signed integers; the cast back on loading restores the same
            // 32 bits.
            backgrounds.append(qint32(range.background));
            texts.append(qint32(range.text));
            bounds.append(qint32(range.bound));
        }
        store.SetIntArray(key("BackGround"), backgrounds);
        store.SetIntArray(key("ForeGround"), texts);
        store.SetIntArray(key("TimeRange"), bounds);
        return;
    }
    // Clears the ranges first, since the load below appends to them, and sets the numbers that
    // serve as fallbacks for single missing keys.
    Reset();
    if (!store.GetBool(key("Saved"), false)) {
        SetDefaults();
    } else {
        m_limitEntries = store.GetInt(key("Maximum"), 0) != 0;
        m_removeOld = store.GetInt(key("Remove"), 0) != 0;
        m_saveOdbc = store.GetBool(key("SaveODBC"), false);
        m_colourCoding = store.GetBool(key("UseColours"), false);
        m_initialLoad = store.GetInt(key("InitialLoad"), m_initialLoad);
        m_maxEntries = store.GetInt(key("MaxEntries"), m_maxEntries);
        m_removeAfter = store.GetInt(key("RemoveAfter"), m_removeAfter);
        const QList<qint32> backgrounds = store.GetIntArray(key("BackGround"));
        const QList<qint32> texts = store.GetIntArray(key("ForeGround"));
        const QList<qint32> bounds = store.GetIntArray(key("TimeRange"));
        // Lists of 3, 3 and 2 entries give two ranges, so no index runs past a shorter list.
        const qsizetype count = std::min({ backgrounds.size(), texts.size(), bounds.size() });
        for (qsizetype i = 0; i < count; ++i)
            m_ranges.append({ std::uint32_t(backgrounds[i]), std::uint32_t(texts[i]), std::uint32_t(bounds[i]) });
    }
    // Read as unsigned: a negative count is a very large one.
    m_initialLoad = std::int32_t(std::min<std::uint32_t>(std::uint32_t(m_initialLoad), 2147483647u));
    // 3 becomes 10, and -1, read as 4294967295, becomes 999999.
    m_maxEntries = std::int32_t(std::clamp<std::uint32_t>(std::uint32_t(m_maxEntries), 10u, 999999u));
    // Compared as signed, unlike the two counts: -1 becomes 5, the smallest age, not the largest.
    m_removeAfter = std::max(m_removeAfter, 5);
    sortRanges();
}

} // namespace tw::settings
