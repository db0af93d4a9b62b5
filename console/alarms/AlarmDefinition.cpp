/*
 * Sets up new alarm definitions, edits their tests and puts their level and raise mode into words.
 * One table of raise modes serves both the wizard's names and the description texts. The checks
 * cover the displays an alarm may be applied to and the includes of its scripts. Expanding
 * includes and collecting references share one walk over the client and agent scripts, so both see
 * them in the same order.
 */
#include "console/alarms/AlarmDefinition.h"

#include "console/alarms/AlarmScriptTemplates.h"
#include "console/alarms/FilterDefinition.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/ReferenceCollector.h"

namespace tw::alarms {
namespace alarm_definition {

// One row of the table: the stored mode number, the name offered for choosing, and the text that
// completes a sentence about when the alarm is raised.
struct RaiseMode {
    std::uint32_t mode;
    const char* name;
    const char* text;
};

// Rows stand in the order they are offered, not by number: mode 7 is the fifth row and mode 4 the
// sixth. Lookups therefore compare the mode and must not use it as an index.
constexpr RaiseMode kRaiseModes[] = {
    { 0, "Each entry", "for each entry that matches the criteria (the default)." },
    { 1, "Once per agent - if NO entries match",
        "once per agent if none of the entries on the server match the criteria." },
    { 2, "Once per agent - if ANY entries match",
        "once per agent if one or more of the entries on the server match the criteria." },
    { 3, "Once per agent - if ALL entries match",
        "once per agent if all of the entries on the server match the criteria." },
    { 7, "Once per agent - if ANY entries do NOT match",
        "once per agent if one or more of the entries on the server do NOT match the criteria." },
    { 4, "Once per display - if NO entries match",
        "once per display window if none of the displayed entries match the criteria." },
    { 5, "Once per display - if ANY entries match",
        "once per display window if one or more of the displayed entries match the criteria." },
    { 6, "Once per display - if ALL entries match",
        "once per display window if all of the displayed entries match the criteria." },
    { 8, "Once per display - if ANY entries do NOT match",
        "once per display window if one or more of the displayed entries do NOT match the criteria." },
    { 9, "Once per display - if ANY test conditions NOT matched",
        "once per display window if any of the test conditions are not matched." },
    { 10, "Once per display - if ALL test conditions NOT matched",
        "once per display window if all of the test conditions are not matched." },
    { 11, "Once per display - if ANY test conditions are matched",
        "once per display window if any of the test conditions are matched." },
    { 12, "Once per display - if ALL test conditions are matched",
        "once per display window if all of the test conditions are matched." },
    { 13, "Once per agent - if ANY test conditions NOT matched",
        "once per agent window if any of the test conditions are not matched." },
    { 14, "Once per agent - if ALL test conditions NOT matched",
        "once per agent window if all of the test conditions are not matched." },
    { 15, "Once per agent - if ANY test conditions are matched",
        "once per agent window if any of the test conditions are matched." },
    { 16, "Once per agent - if ALL test conditions are matched",
        "once per agent window if all of the test conditions are matched." },
};

// The scripts in the order they are expanded and collected.
template <class Definition, class Visit> void forEachScript(Definition& definition, Visit visit)
{
    // With a const definition the const getters are chosen and the visitor gets read-only lists;
    // otherwise it may change the scripts in place. A platform added before kPlatformCount is
    // visited without a change here.
    visit(definition.GetClientScript());
    for (int platform = 0; platform < kPlatformCount; ++platform)
        visit(definition.GetAgentScript(AgentPlatform(platform)));
}

} // namespace alarm_definition

// Expects a fresh or Reset definition: the comment and description lines are appended, and
// criteria, displays and mail rules already present stay. Flags, switches, level and scripts are
// overwritten.
void CAlarmDefinition::InitNew(const QString& user, const QDateTime& now)
{
    m_strTitle = QStringLiteral("<New Alarm>");
    m_arrComment.append(QStringLiteral("Created %1 by %2").arg(StampText(now), user));
    m_arrDescription.append(QStringLiteral("Corrective action may be required."));
    for (Test& test : m_tests)
        test.flags = kNewTestFlags;
    m_bAutoCancel = true;
    m_bReservedA = m_bArchive = m_bEventLog = m_bLogfile = m_bPlaySound = m_bRestoreUserInterface = false;
    m_bRunClientScript = m_bMapiMail = m_bSmtpMail = m_bSms = m_bRunAgentScript = m_bReservedB = false;
    // The default word 0x8000003C is the top bit plus 0x3C, which is 60: the alarm expires after
    // 60 minutes. The same word in m_nRepeats means at most once every 60 minutes.
    m_nExpiration = kDefaultWord;
    m_nLevel = 2;
    m_nRaiseMode = 0;
    m_nRepeats = kDefaultWord;
    m_window = nullptr;
    m_arrClientScript = ClientScriptTemplate();
    for (int platform = 0; platform < kPlatformCount; ++platform)
        m_arrAgentScripts[std::size_t(platform)] = AgentScriptTemplate(AgentPlatform(platform));
}

// Each test is copied whole, with its per-criterion binding marks. The clock and the flag behind
// IsBound stay this object's own, so IsBound answers as it did before.
void CAlarmDefinition::CopyTests(const CAlarmDefinition& other)
{
    m_tests = other.m_tests;
}

// Appends a copy and leaves the test's binding marks as they are, so add criteria before
// BindColumns.
void CAlarmDefinition::AddCriterion(int test, const CCriterion& criterion)
{
    m_tests[std::size_t(test)].criteria.push_back(criterion);
}

// Later criteria move down by one, so remove several from the highest index to the lowest. The
// index must exist, as erase is undefined at the end of the vector.
void CAlarmDefinition::RemoveCriterion(int test, int index)
{
    std::vector<CCriterion>& criteria = m_tests[std::size_t(test)].criteria;
    criteria.erase(criteria.begin() + index);
}

// Counts the tests in use, not the highest one: criteria in tests 0 and 7 alone give 2. Loops over
// the tests must therefore run to kTestCount.
int CAlarmDefinition::GetTestCount() const
{
    int count = 0;
    for (const Test& test : m_tests)
        count += test.criteria.empty() ? 0 : 1;
    return count;
}

QString CAlarmDefinition::GetLevelName() const
{
    switch (m_nLevel) {
    case 0:
        return QStringLiteral("Information");
    case 1:
        return QStringLiteral("Warning");
    case 2:
        return QStringLiteral("Error");
    default:
        return QStringLiteral("Unknown");
    }
}

QString CAlarmDefinition::GetRaiseModeText() const
{
    return GetRaiseModeText(m_nRaiseMode);
}

QString CAlarmDefinition::GetRaiseModeText(std::uint32_t mode)
{
    for (const alarm_definition::RaiseMode& row : alarm_definition::kRaiseModes)
        if (row.mode == mode)
            return QString::fromLatin1(row.text);
    return {};
}

// Both lists are emptied and filled in step, so a position in one fits the other: index 4 holds
// mode 7 and its name.
void CAlarmDefinition::GetRaiseModeTexts(std::vector<std::uint32_t>& modes, QStringList& names)
{
    modes.clear();
    names.clear();
    for (const alarm_definition::RaiseMode& row : alarm_definition::kRaiseModes) {
        modes.push_back(row.mode);
        names.append(QString::fromLatin1(row.name));
    }
}

QString CAlarmDefinition::GetRaiseModeName(std::uint32_t mode)
{
    for (const alarm_definition::RaiseMode& row : alarm_definition::kRaiseModes)
        if (row.mode == mode)
            return QString::fromLatin1(row.name);
    return {};
}

bool CAlarmDefinition::CheckDisplay(MessageBoxPresenter* boxes, const QString& displayTitle) const
{
    if (m_arrDisplays.isEmpty() || m_arrDisplays.contains(displayTitle))
        return true;
    // Without a presenter the check is silent and only the result tells of the mismatch.
    if (boxes != nullptr)
        boxes->showError(QStringLiteral("Error"),
            QStringLiteral("The selected alarm cannot be applied to this display -\n"
                           "the display is not registered in the alarm definition."));
    return false;
}

bool CAlarmDefinition::CheckIncludes(const scripts::CIncludeResolver& resolver)
{
    bool resolved = true;
    alarm_definition::forEachScript(*this, [&](QStringList& lines) {
        // Expand stands left of && so that it still runs once resolved is false. If the client
        // script fails and the next succeeds, true && false keeps the result false. Scripts
        // already expanded are not put back after a failure.
        resolved = resolver.Expand(QStringLiteral("Alarms"), m_strTitle, lines) && resolved;
    });
    return resolved;
}

void CAlarmDefinition::CollectReferences(scripts::CReferenceCollector& collector) const
{
    alarm_definition::forEachScript(*this, [&](const QStringList& lines) { collector.Collect(lines); });
}

} // namespace tw::alarms
