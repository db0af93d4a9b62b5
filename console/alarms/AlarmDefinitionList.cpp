/*
 * Turns alarm definitions into coded text lines and back. Writing runs from SerializeAll through
 * WriteDefinitions to writeAlarm, which appends one definition at a time at a running index.
 * Reading runs through ParseLines, which hands coded lines to a Reader and stores the collected
 * alarm when its end marker arrives. Both directions share the two code tables. Tests carry no
 * number in the lines, so the reader finds a test's place by counting markers, and the writer must
 * emit them without gaps.
 */
#include "console/alarms/AlarmDefinitionList.h"

#include "console/scripts/IncludeResolver.h"
#include "console/scripts/LineValues.h"

namespace tw::alarms {
namespace alarm_definition_list {

using definitions::CDefinitionList;

// The scripts in file order, with their codes and their seals' codes.
struct ScriptCodes {
    AgentPlatform platform;
    int script;
    int seal;
};
// The order here decides only the order of the written lines; the reader looks codes up, so it
// accepts them in whatever order they come.
constexpr ScriptCodes kScripts[] = { { kAS400, 204, 254 }, { kMVS, 205, 255 }, { kWindows, 201, 251 },
    { kTandem, 206, 256 }, { kUNIX, 202, 252 }, { kVMS, 203, 253 } };

// The switches in file order.
struct Switch {
    int code;
    // Called through the table only by the writing loop, which stops before the last two entries;
    // writeAlarm fetches those two values directly.
    bool (CAlarmDefinition::*get)() const;
    void (CAlarmDefinition::*set)(bool);
};
constexpr Switch kSwitches[] = {
    { 185, &CAlarmDefinition::GetAutoCancel, &CAlarmDefinition::SetAutoCancel },
    { 120, &CAlarmDefinition::GetReservedA, &CAlarmDefinition::SetReservedA },
    { 121, &CAlarmDefinition::GetArchive, &CAlarmDefinition::SetArchive },
    { 122, &CAlarmDefinition::GetEventLog, &CAlarmDefinition::SetEventLog },
    { 127, &CAlarmDefinition::GetLogfile, &CAlarmDefinition::SetLogfile },
    { 123, &CAlarmDefinition::GetPlaySound, &CAlarmDefinition::SetPlaySound },
    { 124, &CAlarmDefinition::GetRestoreUserInterface, &CAlarmDefinition::SetRestoreUserInterface },
    { 125, &CAlarmDefinition::GetRunClientScript, &CAlarmDefinition::SetRunClientScript },
    { 126, &CAlarmDefinition::GetMapiMail, &CAlarmDefinition::SetMapiMail },
    { 128, &CAlarmDefinition::GetSmtpMail, &CAlarmDefinition::SetSmtpMail },
    { 129, &CAlarmDefinition::GetSms, &CAlarmDefinition::SetSms },
    { 140, &CAlarmDefinition::GetRunAgentScript, &CAlarmDefinition::SetRunAgentScript },
    // Read only: written after the mail fields.
    { 164, &CAlarmDefinition::GetMailAllMatching, &CAlarmDefinition::SetMailAllMatching },
    { 165, &CAlarmDefinition::GetReservedB, &CAlarmDefinition::SetReservedB },
};
// Counts the entries above the read-only pair. A switch inserted among the written ones must raise
// it: left at 12, the last of them would no longer be saved, while 13 with the present table would
// write 164 twice.
constexpr int kWrittenSwitches = 12;

void writeFlag(int code, bool value, QStringList& lines, qsizetype& index)
{
    CDefinitionList::WriteUInt(code, value ? 1 : 0, lines, index);
}

// A criterion's block; `base` is 220 for test 1 and 240 for the others.
void writeCriterion(const CCriterion& c, int base, const char* marker, QStringList& lines, qsizetype& index)
{
    // 220/240 match, 221/241 type, 222/242 enabled, 223/243 value type,
    // 227/248 list, 224/244 value, 226/246 exact title, 225/245 title.
    const int listCode = base == 220 ? 227 : 248;
    CDefinitionList::WriteSeparator(lines, index);
    CDefinitionList::WriteUInt(base, c.GetMatch(), lines, index);
    CDefinitionList::WriteUInt(base + 1, c.GetDisplayType(), lines, index);
    writeFlag(base + 2, c.IsEnabled(), lines, index);
    CDefinitionList::WriteUInt(base + 3, c.GetValueType(), lines, index);
    // The list flag cannot follow the base-plus-offset scheme in both blocks: 240 + 7 is 247,
    // which carries a test's flags, so the later tests use 248.
    writeFlag(listCode, c.IsValueList(), lines, index);
    CDefinitionList::WriteString(base + 4, c.GetValue(), lines, index);
    writeFlag(base + 6, c.IsExactTitle(), lines, index);
    CDefinitionList::WriteString(base + 5, c.GetColumnTitle(), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
    // Comes after the fields because the reader adds the criterion it has collected, then clears
    // it, as soon as it sees the marker.
    CDefinitionList::WriteRawLine(QLatin1StringView(marker), lines, index);
}

// The reader finds fields by code, so their order matters to it only in three ways: list elements
// keep their sequence, criterion fields must precede their marker, and everything must precede the
// closing "@A@".
void writeAlarm(const CAlarmDefinition& a, QStringList& lines, qsizetype& index)
{
    CDefinitionList::WriteString(100, a.GetTitle(), lines, index);
    CDefinitionList::WriteStrings(101, a.GetComment(), lines, index);
    CDefinitionList::WriteStrings(104, a.GetAcl(), lines, index);
    CDefinitionList::WriteStrings(103, a.GetDescription(), lines, index);
    CDefinitionList::WriteStrings(105, a.GetDisplays(), lines, index);
    CDefinitionList::WriteString(102, a.GetFolder(), lines, index);
    for (int i = 0; i < kWrittenSwitches; ++i)
        writeFlag(kSwitches[i].code, (a.*kSwitches[i].get)(), lines, index);
    CDefinitionList::WriteUInt(180, a.GetExpiration(), lines, index);
    CDefinitionList::WriteUInt(181, unsigned(a.GetLevel()), lines, index);
    // The reader ignores an empty 160, so this line adds no rule when read back; the recipients
    // travel in the 163 lines.
    CDefinitionList::WriteString(160, QString(), lines, index);
    CDefinitionList::WriteString(161, a.GetMailSubject(), lines, index);
    CDefinitionList::WriteStrings(163, a.GetMailRules(), lines, index);
    writeFlag(164, a.GetMailAllMatching(), lines, index);
    CDefinitionList::WriteStrings(162, a.GetMailText(), lines, index);
    writeFlag(165, a.GetReservedB(), lines, index);
    // Test index 0 has its own flag code here; the indexes from 1 up use 247 inside their blocks.
    CDefinitionList::WriteUInt(182, a.GetTestFlags(0), lines, index);
    CDefinitionList::WriteUInt(184, a.GetRaiseMode(), lines, index);
    CDefinitionList::WriteUInt(183, a.GetRepeats(), lines, index);
    CDefinitionList::WriteString(170, a.GetSmsAddress(), lines, index);
    CDefinitionList::WriteString(190, a.GetSoundFile(), lines, index);
    CDefinitionList::WriteStrings(200, a.GetClientScript(), lines, index);
    for (const ScriptCodes& codes : kScripts)
        CDefinitionList::WriteStrings(codes.script, a.GetAgentScript(codes.platform), lines, index);
    for (const ScriptCodes& codes : kScripts)
        CDefinitionList::WriteString(codes.seal, a.GetScriptSeal(codes.platform), lines, index);
    for (int k = 0; k < a.GetCriteriaCount(0); ++k)
        writeCriterion(a.GetCriterion(0, k), 220, "@L@", lines, index);
    // Empty tests are written too, since the reader advances its test index only at "@X@". With
    // criteria only at index 3, the blocks of indexes 1 and 2 move the reader from 1 to 3;
    // skipping them would load those criteria into index 1.
    for (int test = 1; test < CAlarmDefinition::kTestCount; ++test) {
        CDefinitionList::WriteUInt(247, a.GetTestFlags(test), lines, index);
        for (int k = 0; k < a.GetCriteriaCount(test); ++k)
            writeCriterion(a.GetCriterion(test, k), 240, "@M@", lines, index);
        CDefinitionList::WriteSeparator(lines, index);
        CDefinitionList::WriteRawLine(QStringLiteral("@X@"), lines, index);
    }
    CDefinitionList::WriteSeparator(lines, index);
    CDefinitionList::WriteRawLine(QStringLiteral("@A@"), lines, index);
    CDefinitionList::WriteSeparator(lines, index);
}

// A criterion field of either block; `base` 220 or 240. False for other codes.
bool readCriterion(CCriterion& c, int base, int code, const QString& value)
{
    const std::uint32_t number = scripts::LeadingDecimal(value);
    const int offset = code - base;
    // Handled before the offsets because the list flag lies at offset 7 in one block and at offset
    // 8 in the other.
    if (code == (base == 220 ? 227 : 248)) {
        c.SetValueList(number != 0);
        return true;
    }
    switch (offset) {
    case 0:
        c.SetMatch(number);
        return true;
    case 1:
        c.SetDisplayType(number);
        return true;
    case 2:
        c.SetEnabled(number != 0);
        return true;
    case 3:
        c.SetValueType(number);
        return true;
    case 4:
        c.SetValue(value);
        return true;
    case 5:
        c.SetColumnTitle(value);
        return true;
    case 6:
        c.SetExactTitle(number != 0);
        return true;
    default:
        return false;
    }
}

// The reader's working state between lines.
struct Reader {
    CAlarmDefinition alarm;
    // Collects the 220 block and is cleared at "@L@".
    CCriterion first;
    // Collects the 240 block for whichever test is current; cleared at "@M@" and again at "@A@".
    CCriterion other;
    // Zero-based index of the test the 240 block belongs to. It starts at 1 because index 0 has
    // its own codes, grows at "@X@" and returns to 1 at "@A@".
    int test = 1;

    // Applies one coded line to the alarm or criterion being collected. A repeated single-value
    // code overwrites the earlier value, while a repeated list code appends another element. Codes
    // found in the tables return early and never reach the ranges below.
    void field(int code, const QString& value)
    {
        const std::uint32_t number = scripts::LeadingDecimal(value);
        for (const Switch& s : kSwitches) {
            if (s.code == code) {
                (alarm.*s.set)(number != 0);
                return;
            }
        }
        for (const ScriptCodes& codes : kScripts) {
            if (codes.script == code) {
                alarm.GetAgentScript(codes.platform).append(value);
                return;
            }
            if (codes.seal == code) {
                alarm.SetScriptSeal(codes.platform, value);
                return;
            }
        }
        if (code >= 220 && code <= 227) {
            readCriterion(first, 220, code, value);
            return;
        }
        if (code >= 240 && code <= 248) {
            // Surplus "@X@" markers can push the index past the last test; fields read then are
            // dropped before the index is used.
            if (test >= CAlarmDefinition::kTestCount)
                return;
            // 247 lies inside the criterion range but belongs to the whole test, so it must not go
            // to readCriterion.
            if (code == 247)
                alarm.SetTestFlags(test, number);
            else
                readCriterion(other, 240, code, value);
            return;
        }
        switch (code) {
        case 100:
            alarm.SetTitle(value);
            break;
        case 101:
            alarm.GetComment().append(value);
            break;
        case 102:
            alarm.SetFolder(value);
            break;
        case 103:
            alarm.GetDescription().append(value);
            break;
        case 104:
            alarm.GetAcl().append(value);
            break;
        case 105:
            alarm.GetDisplays().append(value);
            break;
        case 160:
            if (!value.isEmpty())
                alarm.AddLegacyMailRule(value);
            break;
        case 161:
            alarm.SetMailSubject(value);
            break;
        case 162:
            alarm.GetMailText().append(value);
            break;
        case 163:
            alarm.GetMailRules().append(value);
            break;
        case 170:
            alarm.SetSmsAddress(value);
            break;
        case 180:
            alarm.SetExpiration(number);
            break;
        case 181:
            // The level is written as unsigned, and this cast restores the sign: -1 is saved as
            // 4294967295 and becomes -1 again.
            alarm.SetLevel(std::int32_t(number));
            break;
        case 182:
            alarm.SetTestFlags(0, number);
            break;
        case 183:
            alarm.SetRepeats(number);
            break;
        case 184:
            alarm.SetRaiseMode(number);
            break;
        case 190:
            alarm.SetSoundFile(value);
            break;
        case 200:
            alarm.GetClientScript().append(value);
            break;
        default:
            break;
        }
    }
};

} // namespace alarm_definition_list

CAlarmDefinitionList::CAlarmDefinitionList(
    definitions::CDefinitionServices& services, const scripts::CIncludeResolver& includes)
    : CDefinitionStore(services, kKind, {})
    , m_includes(includes)
{
}

// Stamps a new alarm with the session's user name and the current time, both taken from the
// services.
void CAlarmDefinitionList::PrepareNew(CAlarmDefinition& alarm) const
{
    alarm.InitNew(GetServices().GetSessionUserName(), GetServices().Now());
}

void CAlarmDefinitionList::WriteDefinitions(const QStringList& titles, QStringList& lines, const QString& product) const
{
    WriteFileLines(lines, Contents(), product, [&](qsizetype& index) {
        // Walks the store rather than `titles`, so the output keeps store order, and unknown or
        // repeated titles add nothing. The title comparison is case-sensitive.
        for (int i = 0; i < GetCount(); ++i)
            if (titles.contains(GetAt(i).GetTitle()))
                alarm_definition_list::writeAlarm(GetAt(i), lines, index);
    });
}

void CAlarmDefinitionList::SerializeAll(QStringList& lines) const
{
    QStringList titles;
    GetTitles(titles);
    WriteDefinitions(titles, lines, QString());
}

bool CAlarmDefinitionList::ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
{
    // Loading replaces the present definitions instead of merging with them, even when no complete
    // definition follows.
    RemoveAll();
    alarm_definition_list::Reader reader;
    QStringList titlesRead;
    ForEachContentLine(progress, lines, CommentLines::Bare, [&](const QString& line) {
        if (line == QLatin1StringView("@A@")) {
            // An untitled definition is not stored, but the resets below still run so that its
            // alarm fields do not leak into the next one.
            if (!reader.alarm.GetTitle().isEmpty()) {
                titlesRead.append(reader.alarm.GetTitle());
                // Must come before Reset, which clears the alarm that is being added.
                Add(reader.alarm);
            }
            reader.alarm.Reset();
            reader.other.Reset();
            reader.test = 1;
            return;
        }
        if (line == QLatin1StringView("@L@")) {
            reader.alarm.AddCriterion(0, reader.first);
            reader.first.Reset();
        } else if (line == QLatin1StringView("@M@")) {
            if (reader.test < CAlarmDefinition::kTestCount)
                reader.alarm.AddCriterion(reader.test, reader.other);
            // Cleared even when the criterion was dropped for lying past the last test, so its
            // fields do not mix with those of the next one.
            reader.other.Reset();
        } else if (line == QLatin1StringView("@X@")) {
            ++reader.test;
        }
        // The criterion and test markers also end here once handled: they contain no blank, so
        // they are not taken for a code and value.
        if (!line.contains(QLatin1Char(' ')))
            return;
        QString value;
        const int code = ReadField(line, value);
        reader.field(code, value);
    });
    LogLoaded(Contents(), titlesRead);
    return true;
}

bool CAlarmDefinitionList::CheckAll(int source)
{
    // Works on a copy because the shared resolver is const and must keep its own source setting.
    scripts::CIncludeResolver resolver = m_includes;
    resolver.SetSource(source);
    bool resolved = true;
    // CheckIncludes stands on the left of the && so that it runs for every definition, even after
    // an earlier one has failed.
    for (int i = 0; i < GetCount(); ++i)
        resolved = GetAt(i).CheckIncludes(resolver) && resolved;
    return resolved;
}

} // namespace tw::alarms
