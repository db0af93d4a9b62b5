#include "console/alarms/AlarmProcessor.h"

#include "console/core/TitleKey.h"
#include "console/display/DspBaseFormat.h"

#include "common/text/StringArrayJoin.h"

#include <optional>

namespace tw::alarms {
namespace alarm_processor {

// The two columns paired in text form or tab form.
QStringList pair(const QStringList& titles, const QStringList& values, bool tabs)
{
    text::CStringArrayEx left;
    text::CStringArrayEx right;
    for (const QString& title : titles)
        left.push_back(title.toStdString());
    for (const QString& value : values)
        right.push_back(value.toStdString());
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
    const display::CDspCell* found = entry.GetCell(cell);
    return found != nullptr ? found->GetText() : QString();
}

} // namespace alarm_processor

void CAlarmProcessor::BuildAlarmSummary(const CAlarmDefinition& definition, bool tabs, QStringList& lines)
{
    QString raise = definition.GetRaiseModeText();
    if (!raise.isEmpty())
        raise[0] = raise[0].toUpper();
    const QStringList titles = { QStringLiteral("Title"), QStringLiteral("Type"), QStringLiteral("Raise"),
        QStringLiteral("Expiration"), QStringLiteral("Repeats") };
    const QStringList values = { definition.GetTitle(), definition.GetLevelName(), raise,
        alarm_processor::minutesOrNone(definition.GetExpiration()),
        alarm_processor::minutesOrNone(definition.GetRepeats()) };
    lines = alarm_processor::pair(titles, values, tabs);
    lines.append(definition.GetDescription());
}

void CAlarmProcessor::BuildEntryDetails(const CAlarmDefinition&, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, bool tabs, bool keysOnly, QStringList& lines)
{
    lines.clear();
    if (format == nullptr || entry == nullptr)
        return;
    QStringList titles;
    QStringList values;
    for (const display::CDspColumn& column : format->GetColumns()) {
        if (column.GetTitle().isEmpty() || (keysOnly && column.IsKey() == 0))
            continue;
        titles.append(column.GetTitle());
        values.append(alarm_processor::cellText(*entry, column.GetCellIndex()));
    }
    lines = alarm_processor::pair(titles, values, tabs);
}

void CAlarmProcessor::BuildAlarmKeyText(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, QString& text)
{
    QStringList lines;
    BuildAlarmSummary(definition, false, lines);
    QStringList details;
    BuildEntryDetails(definition, format, entry, false, true, details);
    lines.append(details);
    text = lines.join(QStringLiteral("\r\n"));
}

void CAlarmProcessor::BuildEntryKey(const CAlarmDefinition& definition, const display::CDspBaseFormat* format,
    const display::CDspEntry* entry, QString& displayTitle, QString& entryKey)
{
    displayTitle.clear();
    entryKey.clear();
    if (const QObject* window = definition.GetWindow())
        displayTitle = window->property("windowTitle").toString();
    if (format == nullptr || entry == nullptr)
        return;
    bool first = true;
    for (const display::CDspColumn& column : format->GetColumns()) {
        if (column.IsKey() == 0 || column.GetTitle().isEmpty())
            continue;
        if (!first)
            entryKey += QStringLiteral(", ");
        entryKey += alarm_processor::cellText(*entry, column.GetCellIndex());
        first = false;
    }
}

quint32 CAlarmProcessor::AlarmKey(QStringView keyText)
{
    return ui::Utf16RegisterCrc(keyText);
}

} // namespace tw::alarms
