/*
 * Turns an input field into keyed text lines and back, and compares two fields. textMember and
 * numberMember are the one map from key to member, and Write and Read both go through it, so the
 * two directions agree on the keys. Keys 1 and 21 are handled outside that map, the first because
 * it is decimal and the other because it repeats. A new member needs a place in the map, in the
 * loop bounds of Write and in IsEqual.
 */
#include "console/scripts/InputField.h"

#include "console/scripts/LineValues.h"
#include "platform/syscolors/SysColors.h"

namespace tw::scripts {
namespace {

// Red goes into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x00563412.
std::uint32_t windowColour()
{
    const syscolors::Rgb rgb = syscolors::sysColor(syscolors::Window);
    return std::uint32_t(rgb.red) | (std::uint32_t(rgb.green) << 8) | (std::uint32_t(rgb.blue) << 16);
}

// Key 31 with value 255 gives "31 000000FF". Read counts on the two-digit key and the single
// space.
QString hexLine(int key, std::uint32_t value)
{
    return QString::asprintf("%02d %08X", key, value);
}

} // namespace

CInputField::CInputField()
    : m_colour(windowColour())
{
}

// m_enabled is compared as a number, so 1 and 2 differ here although IsEnabled is true for both.
bool CInputField::IsEqual(const CInputField& other) const
{
    return m_enabled == other.m_enabled && m_hidden == other.m_hidden && m_code == other.m_code
        && m_comment == other.m_comment && m_defaultValue == other.m_defaultValue
        && m_dependsOnCheckbox == other.m_dependsOnCheckbox && m_dependsOnValue == other.m_dependsOnValue
        && m_listValues == other.m_listValues && m_mask == other.m_mask && m_page == other.m_page
        && m_tag == other.m_tag && m_title == other.m_title && m_value == other.m_value && m_flags == other.m_flags
        && m_colour == other.m_colour && m_columnSpan == other.m_columnSpan && m_rowSpan == other.m_rowSpan
        && m_maxLength == other.m_maxLength && m_column == other.m_column && m_type == other.m_type
        && LinesEqualNoCase(m_script, other.m_script);
}

// A template so that one switch serves both directions: Write passes a const field and gets
// pointers to const, Read gets writable ones. `Text` is that pointer type. The null is cast to it
// because a function returning auto* needs the same type from every return.
template <class Self> auto* CInputField::textMember(Self& self, int key)
{
    using Text = decltype(&self.m_code);
    switch (key) {
    case 2:
        return &self.m_code;
    case 3:
        return &self.m_comment;
    case 4:
        return &self.m_defaultValue;
    case 5:
        return &self.m_dependsOnCheckbox;
    case 6:
        return &self.m_dependsOnValue;
    case 7:
        return &self.m_listValues;
    case 8:
        return &self.m_mask;
    case 9:
        return &self.m_page;
    case 10:
        return &self.m_title;
    case 11:
        return &self.m_value;
    case 12:
        return &self.m_tag;
    default:
        return Text(nullptr);
    }
}

template <class Self> auto* CInputField::numberMember(Self& self, int key)
{
    using Number = decltype(&self.m_flags);
    switch (key) {
    case 31:
        return &self.m_flags;
    case 32:
        return &self.m_maxLength;
    case 33:
        return &self.m_type;
    case 34:
        return &self.m_column;
    case 35:
        return &self.m_colour;
    case 36:
        return &self.m_columnSpan;
    case 37:
        return &self.m_rowSpan;
    default:
        return Number(nullptr);
    }
}

void CInputField::Write(QStringList& lines) const
{
    lines.append(QString::asprintf("01 %u", m_enabled));
    // The result is dereferenced unchecked, so each key from 2 to 12 must have a case in
    // textMember. The loop over 31 to 37 depends on numberMember in the same way.
    for (int key = 2; key <= 12; ++key)
        lines.append(QString::asprintf("%02d ", key) + *textMember(*this, key));
    for (const QString& line : m_script)
        lines.append(QStringLiteral("21 ") + line);
    for (int key = 31; key <= 37; ++key)
        lines.append(hexLine(key, *numberMember(*this, key)));
}

void CInputField::Read(const QStringList& lines)
{
    for (const QString& line : lines) {
        qsizetype start = 0;
        while (start < line.size() && line[start].isSpace())
            ++start;
        const QStringView copy = QStringView(line).mid(start);
        int key = 0;
        // Stops after nine digits, so the key stays at or below 999999999 and cannot overflow an
        // int. A line without leading digits gives key 0, which matches no member.
        for (qsizetype i = 0; i < copy.size() && i < 9 && copy[i] >= u'0' && copy[i] <= u'9'; ++i)
            key = key * 10 + (copy[i].unicode() - u'0');
        // The value starts at the fourth character whatever the key's length: "02 abc" gives
        // "abc", while "02 " is too short and gives an empty value.
        const QString value = copy.size() < 4 ? QString() : copy.mid(3).toString();
        if (key == 1) {
            m_enabled = LeadingDecimal(value);
        } else if (QString* text = textMember(*this, key)) {
            *text = value;
        } else if (key == 21) {
            m_script.append(value);
        } else if (std::uint32_t* number = numberMember(*this, key)) {
            if (const auto read = LeadingHex(value))
                *number = *read;
        }
    }
}

} // namespace tw::scripts
