#pragma once
// CIconNameTable: names of the console's small pictures and the numbers of
// their bitmap resources (console/ui/NumberedResources.h, ":/tarnwell/
// bitmap<n>.bmp"). Two tables exist: the display icon table (102 names) for
// the pictures in display cells ("#icon led_red" in a reply becomes
// "#BMP(659)") and the menu icon table (16 names) for menu options. A name may
// stand in both with different numbers ("tick" is 758 and 1888).
//
// The tables never change after they are built; only the size cache grows,
// under its own lock, so every member may be called from any thread.

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>
#include <span>

namespace tw::display {

struct IconNamePair {
    const char16_t* name; // lower case
    std::uint32_t bitmap;
};

class CIconNameTable final {
public:
    explicit CIconNameTable(std::span<const IconNamePair> pairs);
    CIconNameTable(const CIconNameTable&) = delete;
    CIconNameTable& operator=(const CIconNameTable&) = delete;

    // The bitmap of the name in any letter case; 0 when the table has none.
    std::uint32_t GetBitmapId(QStringView name) const;
    // The name of the first pair with that bitmap; a null string when none.
    QString GetName(std::uint32_t bitmap) const;
    // Every name, in table order.
    void GetNames(QStringList& names) const;
    int GetCount() const { return int(m_pairs.size()); }
    // The bitmap's size in pixels, (-1, -1) when it does not load; a size
    // once read is kept, a failure is tried again at the next call.
    QSize GetBitmapSize(std::uint32_t bitmap) const;

private:
    std::span<const IconNamePair> m_pairs;
    QHash<QString, std::uint32_t> m_names;
    mutable std::mutex m_sizeLock;
    mutable QHash<std::uint32_t, QSize> m_sizes; // guarded by m_sizeLock
};

// The two tables, built on first use and kept for the process.
const CIconNameTable& GetDisplayIconTable();
const CIconNameTable& GetMenuIconTable();

} // namespace tw::display
