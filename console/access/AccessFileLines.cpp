/*
 * Builds field lines and passes them to CDefinitionList::AppendLine with the caller's list and
 * index; numbers become decimal text first, so both overloads share one format.
 */
#include "console/access/AccessFileLines.h"

#include "console/definitions/DefinitionList.h"

namespace tw::access {

void WriteFieldLine(int code, const QString& value, QStringList& lines, qsizetype& index)
{
    definitions::CDefinitionList::AppendLine(
        QString::number(code).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" : ") + value, lines, index);
}

void WriteFieldLine(int code, std::uint32_t value, QStringList& lines, qsizetype& index)
{
    WriteFieldLine(code, QString::number(value), lines, index);
}

} // namespace tw::access
