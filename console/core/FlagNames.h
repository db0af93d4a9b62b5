#pragma once
// Display names for 32-bit values: one code per value, or a set of bit flags.
// Filled once from a constant table; read-only and thread-safe afterwards.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tw {

class CFlagNames {
public:
    enum class Kind {
        Code, // one name per value; "Unknown (%d)" otherwise
        Flags, // the whole value's name, else the names of its set bits
        ControlFlags, // always the names of the set bits
    };
    using Row = std::pair<std::uint32_t, QStringView>;

    CFlagNames(Kind kind, std::initializer_list<Row> table);

    // True and the name when the value has one.
    bool Lookup(std::uint32_t value, QString& text) const;
    // Code: the name (true) or "Unknown (%d)" (false).
    // Flags: the value's own name when it has one, else the names of the set
    // bits in table order joined by " / " (bits without a name are ignored); true.
    // ControlFlags: the names of the set bits in table order joined by " / ",
    // empty for 0; true.
    bool Format(std::uint32_t value, QString& text) const;

private:
    QString joinSetBits(std::uint32_t value) const;

    Kind m_kind;
    QHash<std::uint32_t, QString> m_names;
    QList<std::uint32_t> m_bits; // table order
};

} // namespace tw
