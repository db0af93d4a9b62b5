#include "console/access/AccessFileLines.h"

#include "console/definitions/DefinitionList.h"

#include "console/core/LogFunctions.h"

namespace tw::access {
namespace {

constexpr QLatin1String kSeparator(" : ");

} // namespace

void WriteFieldLine(int code, const QString& value, QStringList& lines, qsizetype& index)
{
    definitions::CDefinitionList::AppendLine(
        QString::number(code).rightJustified(3, QLatin1Char('0')) + kSeparator + value, lines, index);
}

void WriteFieldLine(int code, std::uint32_t value, QStringList& lines, qsizetype& index)
{
    WriteFieldLine(code, QString::number(value), lines, index);
}

int ReadFieldLine(const QString& line, QString& value)
{
    const qsizetype at = line.indexOf(kSeparator);
    if (at < 0)
        return -1;
    value = line.mid(at + kSeparator.size());
    qsizetype digits = 0;
    while (digits < line.size() && digits < 9 && line.at(digits).isDigit())
        ++digits;
    return line.left(digits).toInt();
}

std::uint32_t FieldNumber(const QString& value)
{
    return value.trimmed().toUInt();
}

void LogDroppedEntry(const QString& listTitle, const QString& name, const QString& fileName)
{
    LogError(listTitle,
        name.isEmpty() ? QStringLiteral("An entry without a name in \"%1\" was left out.").arg(fileName)
                       : QStringLiteral("The entry \"%1\" in \"%2\" was left out: its checksum does not match.")
                             .arg(name, fileName));
}

} // namespace tw::access
