/*
 * Turns input fields and fonts into coded lines of the definition file and back. Writing a field
 * walks the kFieldLines table; each entry gives a member and its codes, and a helper decides
 * whether the value goes out as script lines, a number or text. For reading, SplitLine separates
 * code and value, and ApplyFieldLine stores the value in the member the caller has found for the
 * code. Nothing is kept between calls; the writers work on the caller's list and running index.
 */
#include "console/customdisplay/CusDspFileLines.h"

#include "console/definitions/DefinitionList.h"
#include "console/scripts/LineValues.h"

#include <algorithm>
#include <optional>

namespace tw::customdisplay::file {
namespace {

using definitions::CDefinitionList;
using scripts::CInputField;
using scripts::LeadingDecimal;

QString fieldText(const CInputField& field, file::FieldMember member)
{
    using file::FieldMember;
    switch (member) {
    case FieldMember::Code:
        return field.GetCode();
    case FieldMember::Comment:
        return field.GetComment();
    case FieldMember::DefaultValue:
        return field.GetDefaultValue();
    case FieldMember::DependsOnCheckbox:
        return field.GetDependsOnCheckbox();
    case FieldMember::DependsOnValue:
        return field.GetDependsOnValue();
    case FieldMember::Mask:
        return field.GetMask();
    case FieldMember::Page:
        return field.GetPage();
    case FieldMember::Tag:
        return field.GetTag();
    case FieldMember::Title:
        return field.GetTitle();
    case FieldMember::ListValues:
        return field.GetListValues();
    default:
        return QString();
    }
}

// An empty result means that the member is not a number and sends writeFieldLine on to the text
// branch; a value of 0 is still a result and is written.
std::optional<std::uint32_t> fieldNumber(const CInputField& field, file::FieldMember member)
{
    using file::FieldMember;
    switch (member) {
    case FieldMember::Colour:
        return field.GetColour();
    case FieldMember::MaxLength:
        return field.GetMaxLength();
    case FieldMember::Flags:
        return field.GetFlags();
    case FieldMember::Column:
        return field.GetColumn();
    case FieldMember::ColumnSpan:
        return field.GetColumnSpan();
    case FieldMember::RowSpan:
        return field.GetRowSpan();
    case FieldMember::Type:
        return field.GetType();
    default:
        return std::nullopt;
    }
}

void writeFieldLine(const CInputField& field, file::FieldMember member, int code, QStringList& lines, qsizetype& index)
{
    // Script has to be tested first: it is in neither lookup, so further down it would go out as
    // one empty text line.
    if (member == file::FieldMember::Script)
        CDefinitionList::WriteStrings(code, field.GetScript(), lines, index);
    else if (const auto number = fieldNumber(field, member))
        CDefinitionList::WriteUInt(code, *number, lines, index);
    else
        CDefinitionList::WriteString(code, fieldText(field, member), lines, index);
}

} // namespace

void WriteInt(int code, int value, QStringList& lines, qsizetype& index)
{
    CDefinitionList::WriteRawLine(QString::asprintf("%03d %d", code, value), lines, index);
}

void WriteField(const CInputField& field, bool startup, QStringList& lines, qsizetype& index)
{
    for (const file::FieldLine& line : file::kFieldLines) {
        const bool spans = line.member == file::FieldMember::ColumnSpan || line.member == file::FieldMember::RowSpan;
        if (!(startup && spans))
            writeFieldLine(field, line.member, startup ? line.startupCode : line.menuCode, lines, index);
    }
    // Start-up fields take the spans after the list values, so their last lines run 403, 429, 430,
    // where a menu option has 348 and 349 between script and tag.
    if (startup)
        for (const file::FieldLine& line : file::kFieldLines)
            if (line.member == file::FieldMember::ColumnSpan || line.member == file::FieldMember::RowSpan)
                writeFieldLine(field, line.member, line.startupCode, lines, index);
}

void ApplyFieldLine(CInputField& field, file::FieldMember member, const QString& value)
{
    using file::FieldMember;
    const std::uint32_t number = LeadingDecimal(value);
    switch (member) {
    case FieldMember::Code:
        field.SetCode(value);
        break;
    case FieldMember::Colour:
        field.SetColour(number);
        break;
    case FieldMember::Comment:
        field.SetComment(value);
        break;
    case FieldMember::DefaultValue:
        field.SetDefaultValue(value);
        break;
    case FieldMember::DependsOnCheckbox:
        field.SetDependsOnCheckbox(value);
        break;
    case FieldMember::DependsOnValue:
        field.SetDependsOnValue(value);
        break;
    case FieldMember::Mask:
        field.SetMask(value);
        break;
    case FieldMember::MaxLength:
        field.SetMaxLength(number);
        break;
    case FieldMember::Flags:
        field.SetFlags(number);
        break;
    case FieldMember::Page:
        field.SetPage(value);
        break;
    case FieldMember::Column:
        field.SetColumn(number);
        break;
    // A script comes as several lines with the same code, one call each, so lines the field
    // already holds stay in front of the new one.
    case FieldMember::Script:
        field.AddScriptLine(value);
        break;
    case FieldMember::ColumnSpan:
        field.SetColumnSpan(number);
        break;
    case FieldMember::RowSpan:
        field.SetRowSpan(number);
        break;
    case FieldMember::Tag:
        field.SetTag(value);
        break;
    case FieldMember::Title:
        field.SetTitle(value);
        break;
    case FieldMember::Type:
        field.SetType(number);
        break;
    case FieldMember::ListValues:
        field.SetListValues(value);
        break;
    }
}

QString FontLine(const LOGFONT& font)
{
    QString face = font.lfFaceName.left(LOGFONT::kMaxFaceName);
    // The face must stay one word, as ReadFont takes a single word after the numbers: "Courier
    // New" is written as "Courier-New".
    face.replace(QLatin1Char(' '), QLatin1Char('-'));
    // No blank is put before the face here, so NumbersText has to end with one for ReadFont to
    // split the line again.
    return QStringLiteral("151 ") + font.NumbersText() + face;
}

// As sscanf would, the scan stops at the first word that is not a number.
LOGFONT ReadFont(const QString& value)
{
    const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    LOGFONT::Numbers13 numbers {};
    qsizetype read = 0;
    for (; read < 13 && read < words.size(); ++read) {
        const QString& word = words[read];
        // Index of the first digit behind an optional sign, so a lone "-" ends the scan. Both
        // "-13" and "4294967283" pass and leave the same 32 bits.
        const qsizetype start = word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')) ? 1 : 0;
        if (start >= word.size() || !word[start].isDigit())
            break;
        numbers[std::size_t(read)] = LeadingDecimal(word);
    }
    LOGFONT font = LOGFONT::FromNumbers(numbers);
    // The word at index 13 is the face only if the thirteen numbers before it were read; after an
    // early stop no face is set.
    if (read == 13 && words.size() > 13)
        font.SetFaceName(QString(words[13]).replace(QLatin1Char('-'), QLatin1Char(' ')));
    return font;
}

int PopupIndex(const QString& value, QString& text)
{
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    text = blank < 0 ? QString() : value.mid(blank + 1);
    // Made signed before the clamp so that "-1 Tools" gives 0; unsigned it would be 4294967295 and
    // end up as 9. "12 Tools" gives 9.
    const auto index = std::int32_t(LeadingDecimal(value));
    return std::clamp(index, 0, kPopupCount - 1);
}

bool SplitLine(QStringView line, int& code, QString& value)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    // Marker lines such as "@C@" have no blank and fail here too, so the caller must recognise
    // them itself. "201 " passes, with code 201 and an empty value.
    if (blank < 1)
        return false;
    code = int(LeadingDecimal(line.left(blank)));
    value = line.mid(blank + 1).toString();
    return true;
}

} // namespace tw::customdisplay::file
