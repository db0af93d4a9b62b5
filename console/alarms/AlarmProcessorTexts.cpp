// The alarm texts and keys: the summary of a definition, the details and
// key of an entry, the key text of an entry alarm and its CRC. Pure
// functions; any thread.

#include "console/alarms/AlarmProcessor.h"

#include "console/core/TitleKey.h"
#include "console/display/DspBaseFormat.h"

#include "common/text/StringArrayJoin.h"

#include <optional>

namespace tw::alarms {
namespace alarm_processor_texts {

// The two columns paired in text form or tab form.
QStringList pair(const QStringList& titles, const QStringList& values, bool tabs)
{
    // Both lists go through UTF-8, as toStdString and fromStdString use it, so non-ASCII titles
    // and cells survive the round trip.
    text::CStringArrayEx left;
    text::CStringArrayEx right;
    for (const QString& title : titles)
        left.push_back(title.toStdString());
    for (const QString& value : values)
        right.push_back(value.toStdString());
    // JoinPairs writes the joined lines back into left, which is why left alone is read
    // afterwards. A tab separator gives the tab form; no separator at all asks for the text form.
    text::JoinPairs(left, right, tabs ? std::optional<std::string_view>("\t") : std::nullopt);
    QStringList lines;
    for (const std::string& line : left)
        lines.append(QString::fromStdString(line));
    return lines;
}

QString minutesOrNone(std::uint32_t word)
{
    if ((word & 0x80000000U) == 0)
        return QStringLiteral("<none>");
    return QStringLiteral("%1 minutes").arg(word & 0x7FFFFFFFU);
}

QString cellText(const display::CDspEntry& entry, int cell)
{
    // A column without a cell in this entry yields an empty text, so the caller can still append
    // one item per column.
    const display::CDspCell* found = entry.GetCell(cell);
    return found != nullptr ? found->GetText() : QString();
}

} // namespace alarm_processor_texts

// Fills four parallel lists with one item per column, so index i means the same column in each of
// them. The other methods here index across the lists without checking, so a column must be added
// to all four or to none. The cell is looked up by the column's own cell index, not by its
// position in the format.
RaisedEntry RaisedEntry::Of(const display::CDspBaseFormat& format, const display::CDspEntry& entry)
{
    RaisedEntry copy;
    const std::vector<display::CDspColumn>& columns = format.GetColumns();
    copy.titles.reserve(qsizetype(columns.size()));
    copy.codes.reserve(qsizetype(columns.size()));
    copy.keys.reserve(qsizetype(columns.size()));
    copy.cells.reserve(qsizetype(columns.size()));
    for (const display::CDspColumn& column : columns) {
        copy.titles.append(column.GetTitle());
        copy.codes.append(column.GetCodeText());
        copy.keys.append(column.IsKey() != 0);
        copy.cells.append(alarm_processor_texts::cellText(entry, column.GetCellIndex()));
    }
    return copy;
}

QString RaisedEntry::Agent() const
{
    // indexOf gives -1 when the display has no agent column; the agent is then empty rather than
    // an index out of range.
    const qsizetype column = codes.indexOf(QLatin1String(kAgentCode));
    return column >= 0 ? cells[column] : QString();
}

// Replaces whatever lines held. Titles and values are matched by position, so a new row needs an
// item at the same place in both lists. The description follows as a last item without a title.
void CAlarmProcessor::BuildAlarmSummary(const CAlarmDefinition& definition, bool tabs, QStringList& lines)
{
    QString raise = definition.GetRaiseModeText();
    // Writing to raise[0] needs at least one character.
    if (!raise.isEmpty())
        raise[0] = raise[0].toUpper();
    const QStringList titles = { QStringLiteral("Title"), QStringLiteral("Type"), QStringLiteral("Raise"),
        QStringLiteral("Expiration"), QStringLiteral("Repeats") };
    const QStringList values = { definition.GetTitle(), definition.GetLevelName(), raise,
        alarm_processor_texts::minutesOrNone(definition.GetExpiration()),
        alarm_processor_texts::minutesOrNone(definition.GetRepeats()) };
    lines = alarm_processor_texts::pair(titles, values, tabs);
    lines.append(definition.GetDescription());
}

void CAlarmProcessor::BuildEntryDetails(const CAlarmDefinition&, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, bool tabs, bool keysOnly, QStringList& lines)
{
    // Cleared first, so a missing format or entry leaves an empty list and not the caller's old
    // lines.
    lines.clear();
    if (format != nullptr && entry != nullptr)
        BuildEntryDetails(RaisedEntry::Of(*format, *entry), tabs, keysOnly, lines);
}

void CAlarmProcessor::BuildEntryDetails(const RaisedEntry& entry, bool tabs, bool keysOnly, QStringList& lines)
{
    QStringList titles;
    QStringList values;
    for (qsizetype i = 0; i < entry.titles.size(); ++i) {
        // A skipped column is left out of both lists, which keeps each title beside its own value.
        if (entry.titles[i].isEmpty() || (keysOnly && !entry.keys[i]))
            continue;
        titles.append(entry.titles[i]);
        values.append(entry.cells[i]);
    }
    lines = alarm_processor_texts::pair(titles, values, tabs);
}

// Uses the text form and the key columns, so two entries that differ just in other columns get the
// same text. The summary is part of it, so changing the definition's title, expiration or
// description changes the text too.
void CAlarmProcessor::BuildAlarmKeyText(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, QString& text)
{
    QStringList summary;
    BuildAlarmSummary(definition, false, summary);
    QStringList details;
    BuildEntryDetails(definition, format, entry, false, true, details);
    text = EntryKeyText(summary, details);
}

QString CAlarmProcessor::EntryKeyText(const QStringList& summary, const QStringList& keyDetails)
{
    return (summary + keyDetails).join(QStringLiteral("\r\n"));
}

void CAlarmProcessor::BuildEntryKey(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, QString& displayTitle, QString& entryKey)
{
    displayTitle.clear();
    // The title is set before the entry is checked, so it is filled even when the key comes back
    // empty.
    if (const QObject* window = definition.GetWindow())
        displayTitle = window->property("windowTitle").toString();
    if (format == nullptr || entry == nullptr) {
        entryKey.clear();
        return;
    }
    const RaisedEntry copy = RaisedEntry::Of(*format, *entry);
    entryKey = BuildEntryKey(&copy);
}

QString CAlarmProcessor::BuildEntryKey(const RaisedEntry* entry)
{
    QString key;
    if (entry == nullptr)
        return key;
    // The flag, not the key's length, decides on the separator, so an empty first cell keeps its
    // place: the cells "" and "X" give ", X", not "X".
    bool first = true;
    for (qsizetype i = 0; i < entry->titles.size(); ++i) {
        if (!entry->keys[i] || entry->titles[i].isEmpty())
            continue;
        if (!first)
            key += QStringLiteral(", ");
        key += entry->cells[i];
        first = false;
    }
    return key;
}

// A 32-bit CRC can be equal for different texts, so an equal key does not prove an equal text.
quint32 CAlarmProcessor::AlarmKey(QStringView keyText)
{
    return ui::Utf16RegisterCrc(keyText);
}

} // namespace tw::alarms
