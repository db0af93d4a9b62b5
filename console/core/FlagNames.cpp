/*
 * Turns a 32-bit value into display text, using a hash for whole-value names and a list that keeps
 * the table's order for joining bit names.
 */
#include "console/core/FlagNames.h"

namespace tw {

CFlagNames::CFlagNames(Kind kind, std::initializer_list<Row> table)
    : m_kind(kind)
{
    for (const auto& [value, name] : table) {
        m_names.insert(value, name.toString());
        m_bits.append(value);
    }
}

bool CFlagNames::Lookup(std::uint32_t value, QString& text) const
{
    const auto it = m_names.constFind(value);
    if (it == m_names.constEnd())
        return false;
    text = *it;
    return true;
}

bool CFlagNames::Format(std::uint32_t value, QString& text) const
{
    switch (m_kind) {
    case Kind::Code:
        if (Lookup(value, text))
            return true;
        // The value prints as signed, so 0xFFFFFFFF gives "Unknown (-1)".
        text = QStringLiteral("Unknown (%1)").arg(static_cast<std::int32_t>(value));
        return false;
    case Kind::Flags:
        if (!Lookup(value, text))
            text = joinSetBits(value);
        return true;
    case Kind::ControlFlags:
        text = joinSetBits(value);
        return true;
    }
    return false;
}

QString CFlagNames::joinSetBits(std::uint32_t value) const
{
    QStringList names;
    for (std::uint32_t bit : m_bits) {
        // A row of several bits matches when any one of them is set, and a row for 0 can only
        // match as a whole value.
        if (value & bit)
            names.append(m_names.value(bit));
    }
    return names.join(QStringLiteral(" / "));
}

} // namespace tw
