/*
 * Turns the text lines of a mappings file into pairs of kind bits and owner text and back, and
 * builds and tests the owner texts themselves. It keeps no state: reading and writing agree only
 * through fixed columns, so what FormatMappingLine lays out ReadMappingLines can cut apart again.
 * Lines without the marker are lost on reading, and the writer puts its own fixed heading in
 * front.
 */
#include "console/mappings/MappingsFile.h"

#include "console/definitions/LibraryList.h"

namespace tw::definitions {
namespace {

constexpr qsizetype kNumberStart = 2;
// Two characters of marker, ten digits and a blank: 2 + 10 + 1 = 13. The width in
// FormatMappingLine has to change together with this.
constexpr qsizetype kOwnerStart = 13;

// The leading number of the text from `start` on, as the C library's
// unsigned conversion reads it, kept modulo 2^32.
std::uint32_t readNumber(const QString& text, qsizetype start)
{
    qsizetype i = start;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::uint32_t value = 0;
    // Unsigned arithmetic wraps, so "4294967297" gives 1; the sign is applied afterwards, and "-1"
    // gives 4294967295.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = value * 10U + std::uint32_t(text[i].unicode() - u'0');
    return negative ? 0U - value : value;
}

} // namespace

QList<MappingLine> ReadMappingLines(const QStringList& lines)
{
    QList<MappingLine> mappings;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1StringView("> ")))
            continue;
        mappings.append({ readNumber(line, kNumberStart), line.mid(kOwnerStart) });
    }
    return mappings;
}

QString FormatMappingLine(const MappingLine& mapping)
{
    // Kinds 5 of "ann" become "> 0000000005 ann". The largest 32-bit value has ten digits too, so
    // the owner never shifts.
    return QLatin1StringView("> ") + QStringLiteral("%1").arg(mapping.kinds, 10, 10, QLatin1Char('0'))
        + QLatin1Char(' ') + mapping.owner;
}

QStringList WriteMappingLines(const QList<MappingLine>& mappings)
{
    QStringList lines { QString(24, QLatin1Char('#')), QStringLiteral("#"), QStringLiteral("#   Library mappings"),
        QStringLiteral("#"), QStringLiteral("#") };
    for (const MappingLine& mapping : mappings)
        lines.append(FormatMappingLine(mapping));
    return lines;
}

QString LibraryOwnerText(const QString& library)
{
    return QLatin1StringView(CLibraryList::kPrefix) + library;
}

bool IsLibraryOwnerText(const QString& owner)
{
    return owner.startsWith(QLatin1StringView(CLibraryList::kPrefix));
}

QString MappingOwnerText(const QString& user, const QString& library)
{
    return user.isEmpty() ? LibraryOwnerText(library) : user;
}

bool IsSafeOwnerName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1StringView(".."));
}

} // namespace tw::definitions
