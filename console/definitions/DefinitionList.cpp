/*
 * Gives the lists of definitions their common way to and from a file, and the line formats their
 * entries are written in. Load fetches the lines and passes them to ParseLines; Save has the lines
 * made by SerializeForSaving and then passes them to WriteLines. The Write helpers share a line
 * list and a running index, and all of them go through AppendLine. A complete file needs the
 * header first, then the entries, and the trailer last, since its checksum covers everything
 * before it.
 */
#include "console/definitions/DefinitionList.h"

#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/DefinitionServices.h"

#include "console/core/FirstLine.h"

#include <cassert>

namespace tw::definitions {

CDefinitionList::CDefinitionList(CDefinitionServices& services, const KindInfo& info)
    : m_services(services)
    , m_info(info)
    , m_area(info.area == KindArea::System ? kSystemArea : kUserArea)
{
}

bool CDefinitionList::TitleExists(const QString& title) const
{
    QStringList titles;
    GetTitles(titles);
    for (const QString& entry : titles)
        if (SameTitle(m_info, entry, title))
            return true;
    return false;
}

// Asked anew on each call, because the cache mode can change during the list's life; a name kept
// from construction could then point to the wrong file.
QString CDefinitionList::FileName() const
{
    return m_services.Files().GetFileName(m_info.kind);
}

bool CDefinitionList::Load(DefinitionLoadProgress* progress, QString& error)
{
    QStringList lines;
    if (!LoadFile(lines, Contents(), FileName(), m_area, error))
        return false;
    return ParseLines(progress, lines);
}

bool CDefinitionList::WriteLines(const QStringList& lines, QString& error)
{
    return SaveFile(lines, Contents(), FileName(), m_area, error);
}

bool CDefinitionList::Save(QString& error)
{
    QStringList lines;
    // When serializing fails, WriteLines is not reached and the stored file is left alone.
    return SerializeForSaving(lines, error) && WriteLines(lines, error);
}

// The index is the number of lines written, which lines.size() is not: the list grows by kGrowBy
// entries at a time, so unused empty ones can follow the last line.
void CDefinitionList::AppendLine(const QString& text, QStringList& lines, qsizetype& index)
{
    if (index >= lines.size())
        lines.resize(index + kGrowBy);
    lines[index] = FirstLine(text);
    ++index;
}

void CDefinitionList::ReportLine(DefinitionLoadProgress* progress, qsizetype index, qsizetype count)
{
    if (progress)
        progress->SetItemPercent(index, count);
}

// Splits at the first blank, so "012 a b" gives 12 and "a b", and "012" gives 12 and an empty
// text. A line that does not begin with a digit gives code 0. At most nine digits are read, which
// keeps the number within an int. The text is set before the digits are read, so it must not be
// the same object as the line.
int CDefinitionList::ReadField(const QString& line, QString& text)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    text = blank < 0 ? QString() : line.mid(blank + 1);
    qsizetype digits = 0;
    while (digits < line.size() && digits < 9 && line.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : line.left(digits).toInt();
}

void CDefinitionList::WriteString(int code, const QString& text, QStringList& lines, qsizetype& index)
{
    // The text is joined on after formatting, so a percent sign in it is not taken as a format.
    // Code 7 with "abc" gives "007 abc".
    AppendLine(QString::asprintf("%03d ", code) + text, lines, index);
}

void CDefinitionList::WriteIntString(int code, int number, const QString& text, QStringList& lines, qsizetype& index)
{
    AppendLine(QString::asprintf("%03d %d ", code, number) + text, lines, index);
}

void CDefinitionList::WriteUInt(int code, unsigned value, QStringList& lines, qsizetype& index)
{
    AppendLine(QString::asprintf("%03d %u", code, value), lines, index);
}

void CDefinitionList::WriteDate(int code, const QDateTime& date, QStringList& lines, qsizetype& index)
{
    // Six decimals of a day are steps of about 0.09 seconds, fine enough to keep whole seconds.
    // Code 12 with 1 January 1900 12:00 gives "012 2.500000".
    AppendLine(QString::asprintf("%03d %f", code, ToOleDate(date)), lines, index);
}

int CDefinitionList::WriteStrings(int code, const QStringList& texts, QStringList& lines, qsizetype& index)
{
    for (const QString& text : texts)
        WriteString(code, text, lines, index);
    return int(texts.size());
}

int CDefinitionList::WriteIntStrings(
    int code, int number, const QStringList& texts, QStringList& lines, qsizetype& index)
{
    for (const QString& text : texts)
        WriteIntString(code, number, text, lines, index);
    return int(texts.size());
}

void CDefinitionList::WriteSeparator(QStringList& lines, qsizetype& index)
{
    AppendLine(QStringLiteral("#"), lines, index);
}

void CDefinitionList::WriteRawLine(const QString& text, QStringList& lines, qsizetype& index)
{
    AppendLine(text, lines, index);
}

void CDefinitionList::WriteFileHeader(QStringList& lines, qsizetype& index, const QString& contents) const
{
    assert(index == 0 && "the header is the first thing written");
    const QStringList box = FormatHeaderBox(m_services.GetProductLine(), m_services.GetLegalCopyright(), contents,
        m_services.GetSessionUserName(), m_services.Now());
    for (const QString& line : box)
        AppendLine(line, lines, index);
}

void CDefinitionList::WriteFileTrailer(QStringList& lines, qsizetype& index, const QString& product) const
{
    if (HasProductHeader())
        AppendLine(kProductPrefix.toString() + product, lines, index);
    if (HasChecksum()) {
        WriteSeparator(lines, index);
        AppendLine(QStringLiteral("#   Checksum."), lines, index);
        WriteSeparator(lines, index);
        AppendLine(kChecksumPrefix.toString() + DigestDefinitionLines(lines, index), lines, index);
    }
}

} // namespace tw::definitions
