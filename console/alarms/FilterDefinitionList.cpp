/*
 * Turns filters into coded text lines and back. Writing runs from SerializeAll through
 * WriteDefinitions, which picks filters by title, to writeFilter, with one line list and one index
 * passed through the calls. Reading runs through ParseLines, which gathers fields in one working
 * filter and one working criterion by way of readField and stores them when an end line arrives.
 * The codes in writeFilter and the cases in readField must stay paired: a field written under a
 * code without a case would be lost on loading.
 */
#include "console/alarms/FilterDefinitionList.h"

#include "console/scripts/LineValues.h"

namespace tw::alarms {
namespace filter_definition_list {

using definitions::CDefinitionList;

void writeFilter(const CFilterDefinition& filter, QStringList& lines, qsizetype& index)
{
    CDefinitionList::WriteString(101, filter.GetTitle(), lines, index);
    CDefinitionList::WriteString(104, filter.GetFolder(), lines, index);
    CDefinitionList::WriteStrings(105, filter.GetAccessLines(), lines, index);
    CDefinitionList::WriteStrings(102, filter.GetCommentLines(), lines, index);
    CDefinitionList::WriteStrings(106, filter.GetDisplays(), lines, index);
    // Zero filling keeps the flags at eight digits, and toUpper affects just the hexadecimal
    // letters: flags of 26 give "103 0000001A".
    CDefinitionList::WriteRawLine(
        QStringLiteral("103 %1").arg(filter.GetFlags(), 8, 16, QLatin1Char('0')).toUpper(), lines, index);
    for (int i = 0; i < filter.GetCriteriaCount(); ++i) {
        const CCriterion& criterion = filter.GetCriterion(i);
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteUInt(202, criterion.GetMatch(), lines, index);
        CDefinitionList::WriteUInt(203, criterion.GetDisplayType(), lines, index);
        CDefinitionList::WriteUInt(204, criterion.IsEnabled() ? 1 : 0, lines, index);
        CDefinitionList::WriteUInt(205, criterion.GetValueType(), lines, index);
        CDefinitionList::WriteUInt(209, criterion.IsValueList() ? 1 : 0, lines, index);
        CDefinitionList::WriteString(206, criterion.GetValue(), lines, index);
        CDefinitionList::WriteUInt(208, criterion.IsExactTitle() ? 1 : 0, lines, index);
        CDefinitionList::WriteString(207, criterion.GetColumnTitle(), lines, index);
        // Reading adds the criterion at this line, so it must follow all of the criterion's
        // fields; a field written later would land in the next criterion.
        CDefinitionList::WriteRawLine(QStringLiteral("&"), lines, index);
    }
    // Must come after the criteria, because reading stores the filter here and clears its working
    // copy.
    CDefinitionList::WriteRawLine(QStringLiteral("@"), lines, index);
}

// Codes below 200 fill the filter and those above fill the criterion. Comment, access and display
// lines accumulate in reading order, while the other fields are set, so the last of two 101 lines
// wins.
void readField(CFilterDefinition& filter, CCriterion& criterion, int code, const QString& value)
{
    switch (code) {
    case 101:
        filter.SetTitle(value);
        break;
    case 102:
        filter.AddCommentLine(value);
        break;
    case 103:
        filter.SetFlags(scripts::LeadingHex(value).value_or(0));
        break;
    case 104:
        filter.SetFolder(value);
        break;
    case 105:
        filter.AddAccessLine(value);
        break;
    case 106:
        filter.AddDisplay(value);
        break;
    case 202:
        criterion.SetMatch(scripts::LeadingDecimal(value));
        break;
    case 203:
        criterion.SetDisplayType(scripts::LeadingDecimal(value));
        break;
    case 204:
        // Any number but 0 means on: "204 2" loads as enabled and is saved again as "204 1".
        criterion.SetEnabled(scripts::LeadingDecimal(value) != 0);
        break;
    case 205:
        criterion.SetValueType(scripts::LeadingDecimal(value));
        break;
    case 206:
        criterion.SetValue(value);
        break;
    case 207:
        criterion.SetColumnTitle(value);
        break;
    case 208:
        criterion.SetExactTitle(scripts::LeadingDecimal(value) != 0);
        break;
    case 209:
        criterion.SetValueList(scripts::LeadingDecimal(value) != 0);
        break;
    default:
        break;
    }
}

} // namespace filter_definition_list

CFilterDefinitionList::CFilterDefinitionList(definitions::CDefinitionServices& services)
    : CDefinitionStore(services, kKind, {})
{
}

void CFilterDefinitionList::PrepareNew(CFilterDefinition& filter) const
{
    filter.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

// Goes through the store and not through `titles`, so the filters come out in store order, a title
// listed twice writes nothing twice, and a title that no filter has is ignored. The comparison is
// case-sensitive.
void CFilterDefinitionList::WriteDefinitions(
    const QStringList& titles, QStringList& lines, const QString& contents) const
{
    WriteFileLines(lines, contents, QString(), [&](qsizetype& index) {
        for (int i = 0; i < GetCount(); ++i)
            if (titles.contains(GetAt(i).GetTitle()))
                filter_definition_list::writeFilter(GetAt(i), lines, index);
        WriteSeparator(lines, index);
        WriteSeparator(lines, index);
    });
}

void CFilterDefinitionList::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    WriteDefinitions(titles, lines, Contents());
}

// Replaces what the list held, since it is emptied before the first line is read. The return
// statements inside the lambda end the handling of one line, not the parse.
bool CFilterDefinitionList::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    RemoveAll();
    CFilterDefinition filter;
    CCriterion criterion;
    QStringList titlesRead;
    ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
        if (line == QLatin1StringView("@")) {
            if (!filter.GetTitle().isEmpty()) {
                titlesRead.append(filter.GetTitle());
                Add(filter);
            }
            // Runs for an untitled filter too, so that its fields and criteria do not leak into
            // the next one.
            filter.Reset();
            return;
        }
        if (line == QLatin1StringView("&")) {
            filter.AddCriterion(criterion);
            criterion.Reset();
            return;
        }
        QString value;
        const int code = ReadField(line, value);
        filter_definition_list::readField(filter, criterion, code, value);
    });
    LogLoaded(Contents(), titlesRead);
    return true;
}

} // namespace tw::alarms
