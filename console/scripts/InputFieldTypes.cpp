/*
 * Holds the fixed tables of field types and field flags and answers lookups on them. The
 * constructor splits the type table into two parallel lists, so an index found in one is valid in
 * the other; names and codes are translated that way. Flag names need no codes, since their
 * position is the bit number. The shared catalogue and the joined flag names are built on first
 * use and then only read.
 */
#include "console/scripts/InputFieldTypes.h"

#include <array>

namespace tw::scripts {
namespace {

struct TypeRow {
    std::uint32_t code;
    const char* name;
};

// The row order is the display order, and codes must be unique because NameFromCode stops at the
// first match. Keep kTypeCount in step: extra rows do not compile, but missing ones are filled
// with zeros and would add a nameless type with code 0.
constexpr std::array<TypeRow, CInputFieldTypes::kTypeCount> kTypes { {
    { 10, "Date (string)" },
    { 15, "Date (seconds)" },
    { 24, "Date / Time (VMS format)" },
    { 0, "Text" },
    { 20, "Text (mask)" },
    { 1, "Checkbox" },
    { 25, "Colour Picker" },
    { 14, "Filename (Open)" },
    { 22, "Filename (Save)" },
    { 17, "Folder" },
    { 2, "List" },
    { 23, "List (editable)" },
    { 28, "List (editable, no word-wrap)" },
    { 3, "List (fixed)" },
    { 11, "List (multi-select)" },
    { 27, "List (multi-select, single-column)" },
    { 26, "List (single-select)" },
    { 13, "Password (create)" },
    { 16, "Password (input)" },
    { 21, "Script button" },
    { 4, "- none -" },
    { 5, "Agent list" },
    { 12, "Agent list (multi)" },
    { 7, "Agent list (NT)" },
    { 8, "Agent list (UNIX)" },
    { 9, "Agent list (VMS)" },
    { 18, "Agent list - All defs" },
    { 19, "Agent list - All defs (multi-select)" },
    { 6, "System DSNs" },
} };

// The position is the bit number, so moving a name changes the meaning of masks already written.
// Add new names at the end and raise kInputFieldFlagCount.
constexpr std::array<const char*, kInputFieldFlagCount> kFlagNames { "Must fill", "Uppercase", "Lowercase",
    "Remove spaces", "Numeric", "Optional", "Read only", "Wizard next", "Wizard prev" };

} // namespace

CInputFieldTypes::CInputFieldTypes()
{
    for (const TypeRow& row : kTypes) {
        m_names.append(QString::fromLatin1(row.name));
        m_codes.push_back(row.code);
    }
    m_joined = m_names.join(QLatin1Char('\n'));
}

std::uint32_t CInputFieldTypes::CodeFromName(const QString& name) const
{
    // "Checkbox" is found at index 5, where m_codes holds 1.
    const qsizetype index = m_names.indexOf(name);
    return index < 0 ? kText : m_codes[std::size_t(index)];
}

const QString* CInputFieldTypes::NameFromCode(std::uint32_t code) const
{
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        if (m_codes[i] == code)
            return &m_names[qsizetype(i)];
    // The pointer returned above leads into m_names, so it is valid as long as the catalogue it
    // came from.
    return nullptr;
}

void CInputFieldTypes::GetLists(std::vector<std::uint32_t>& codes, QStringList& names) const
{
    codes = m_codes;
    names = m_names;
}

const CInputFieldTypes& GetInputFieldTypes()
{
    // C++ initialises a local static once even when several threads arrive together, so no lock is
    // needed.
    static const CInputFieldTypes types;
    return types;
}

const QString& GetInputFieldFlagNames()
{
    static const QString names = [] {
        QString built;
        BuildFieldFlagNames(built);
        return built;
    }();
    return names;
}

void BuildFieldFlagNames(QString& names)
{
    names.clear();
    for (const char* name : kFlagNames)
        names += QLatin1Char('\n') + QString::fromLatin1(name);
}

void FormatFieldFlags(std::uint32_t mask, QString& text)
{
    text.clear();
    // Mask 5 has bits 0 and 2 set and gives "Must fill, Lowercase".
    for (int bit = 0; bit < kInputFieldFlagCount; ++bit) {
        if (!((mask >> (bit & 31)) & 1U))
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QString::fromLatin1(kFlagNames[std::size_t(bit)]);
    }
}

} // namespace tw::scripts
