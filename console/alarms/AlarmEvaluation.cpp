// Binding an alarm definition to a display and evaluating entries with it.

#include "console/alarms/AlarmDefinition.h"

#include "console/core/Branding.h"
#include "console/core/CaseByCharacter.h"
#include "console/display/DspEntry.h"

#include "common/text/StringArrayJoin.h"

namespace tw::alarms {

// Prepares the alarm for entries of one display type and must run before they are evaluated. Each
// call rebuilds the bindings of all tests, so nothing from an earlier display remains.
void CAlarmDefinition::BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock)
{
    // Only the address is kept, so the clock must stay alive while the alarm is evaluated or
    // described.
    m_clock = &clock;
    m_bApplies = false;
    m_bDates = false;
    QStringList lowered;
    for (const QString& title : titles)
        lowered.append(LowerByCharacter(title));
    for (Test& test : m_tests) {
        // Runs parallel to the criteria: 1 marks a criterion that is enabled and made for this
        // display type.
        test.bound.assign(test.criteria.size(), 0);
        for (std::size_t j = 0; j < test.criteria.size(); ++j) {
            CCriterion& criterion = test.criteria[j];
            std::vector<std::uint32_t> columns;
            if (criterion.IsEnabled() && criterion.GetDisplayType() == displayType) {
                m_bApplies = true;
                test.bound[j] = 1;
                // A criterion may fit several columns. Blank titles are skipped but still counted,
                // so in "Name", "", "CPU" the last keeps index 2, its cell position in an entry.
                for (qsizetype k = 0; k < lowered.size(); ++k)
                    if (!lowered[k].isEmpty() && criterion.FitsColumn(lowered[k]))
                        columns.push_back(std::uint32_t(k));
                criterion.MakeValueLower();
                m_bDates = m_bDates || criterion.GetValueType() == kValueDate;
            }
            // Set for unbound criteria too, which clears columns left from an earlier binding.
            criterion.SetColumns(std::move(columns));
        }
    }
}

// Reads the clock only if a bound criterion compares dates. Callers fetch the time once per entry,
// so all its criteria are compared against the same moment.
QDateTime CAlarmDefinition::evaluationTime() const
{
    return m_bDates ? m_clock->now() : QDateTime();
}

// Evaluates one test into m_result, replacing the previous outcome. "Any" tests can be settled
// inside the loop, "All" tests only from the final counts. In `results`, -1 means not compared, 0
// no match and 1 a match.
void CAlarmDefinition::evaluateTest(int index, const display::CDspEntry& entry, const QDateTime& now)
{
    TestResult& result = m_result;
    const Test& test = m_tests[std::size_t(index)];
    const bool doMatch = (test.flags & kTestDo) != 0;
    const bool doNot = (test.flags & kTestDoNot) != 0;
    const bool all = (test.flags & kTestAll) != 0;
    const bool any = (test.flags & kTestAny) != 0;
    result.met = false;
    result.matches = result.failures = result.evaluated = 0;
    result.decision = nullptr;
    result.results.assign(test.criteria.size(), -1);
    const int cells = entry.GetCellCount();
    for (std::size_t k = 0; k < test.criteria.size(); ++k) {
        // The size check covers criteria added since the last BindColumns, which count as unbound.
        if (k >= test.bound.size() || test.bound[k] == 0)
            continue;
        ++result.evaluated;
        const CCriterion& criterion = test.criteria[k];
        // A bound criterion whose column is not in the display counts as a failure, enough to meet
        // a "Do not" test with "Any".
        if (criterion.GetColumns().empty()) {
            ++result.failures;
            result.met = result.met || (doNot && any);
        }
        for (const std::uint32_t column : criterion.GetColumns()) {
            // Once the test is met, later criteria still raise `evaluated` but are not compared.
            // With three bound criteria and a match on the first under Do and Any, the counts are
            // 1 match and 3 evaluated.
            if (result.met)
                break;
            // An entry with fewer cells than titles adds neither a match nor a failure for the
            // column.
            if (int(column) >= cells)
                continue;
            if (criterion.Compare(entry.GetCellText(int(column)), now)) {
                // Matches and failures are counted per column, while this slot keeps only the last
                // column compared.
                result.results[k] = 1;
                ++result.matches;
                result.met = doMatch && any;
            } else {
                result.results[k] = 0;
                ++result.failures;
                result.met = doNot && any;
            }
        }
    }
    if (result.met && doMatch && any) {
        result.decision = "Any criteria match";
    } else if (result.met && doNot && any) {
        result.decision = "Any criteria fails";
    } else if (all && doNot && result.matches == 0) {
        result.met = true;
        result.decision = "All criteria fail";
    } else if (all && doMatch && result.failures == 0) {
        result.met = true;
        result.decision = "All criteria match";
    } else {
        result.met = false;
    }
}

// Relies on m_result from evaluateTest for the same index, because `results` is sized to that
// test's criteria. It appends, so the caller clears the trace first.
void CAlarmDefinition::writeTrace(int index)
{
    const TestResult& result = m_result;
    const Test& test = m_tests[std::size_t(index)];
    if (result.decision != nullptr) {
        m_trace.append(QString::fromLatin1(result.decision));
    } else {
        const auto bit = [&test](std::uint32_t flag) { return (test.flags & flag) != 0 ? 1 : 0; };
        m_trace.append(QStringLiteral("Criteria unknown (report to %1)").arg(GetBrandingNames().GetReseller()));
        m_trace.append(QStringLiteral("bCondition ....: %1").arg(result.met ? 1 : 0));
        m_trace.append(QStringLiteral("bMatchDo ......: %1").arg(bit(kTestDo)));
        m_trace.append(QStringLiteral("bMatchDoNot ...: %1").arg(bit(kTestDoNot)));
        m_trace.append(QStringLiteral("bMatchAny .....: %1").arg(bit(kTestAny)));
        m_trace.append(QStringLiteral("bMatchAll .....: %1").arg(bit(kTestAll)));
        m_trace.append(QStringLiteral("nMatch ........: %1").arg(result.matches));
        m_trace.append(QStringLiteral("nNoMatch ......: %1").arg(result.failures));
    }
    m_trace.append(QStringLiteral("%1/%2 Criteria Evaluated").arg(result.evaluated).arg(test.criteria.size()));
    m_trace.append(QString());
    for (std::size_t k = 0; k < test.criteria.size(); ++k) {
        if (result.results[k] < 0)
            continue;
        const CCriterion& criterion = test.criteria[k];
        m_trace.append(QStringLiteral("Match [%1] Column title: \"%2\", value: \"%3\"")
                           .arg(QString::number(result.results[k]), criterion.GetColumnTitle(), criterion.GetValue()));
    }
}

// The tests are alternatives: the first one met ends the search. The trace then describes that
// test, or the last non-empty one when none is met.
bool CAlarmDefinition::Evaluate(const display::CDspEntry& entry)
{
    const QDateTime now = evaluationTime();
    for (int i = 0; i < kTestCount; ++i) {
        if (m_tests[std::size_t(i)].criteria.empty())
            continue;
        m_trace.clear();
        evaluateTest(i, entry, now);
        writeTrace(i);
        if (m_result.met)
            return true;
    }
    return false;
}

// Unlike Evaluate, it tries each non-empty test and adds to `counters`, so repeated calls total
// the entries that met each test. Growing the vector keeps existing counts.
void CAlarmDefinition::EvaluateTests(const display::CDspEntry& entry, std::vector<std::uint32_t>& counters)
{
    if (counters.size() < std::size_t(kTestCount))
        counters.resize(std::size_t(kTestCount), 0);
    const QDateTime now = evaluationTime();
    for (int i = 0; i < kTestCount; ++i) {
        if (m_tests[std::size_t(i)].criteria.empty())
            continue;
        m_trace.clear();
        evaluateTest(i, entry, now);
        if (m_result.met)
            ++counters[std::size_t(i)];
    }
}

// Uses the totals from EvaluateTests, so it belongs after the last entry. Modes 9, 10, 13 and 14
// pick tests no entry met, 11, 12, 15 and 16 those met at least once; other modes pick none.
void CAlarmDefinition::SelectMatchingTests(
    const std::vector<std::uint32_t>& counters, QStringList& text, QStringList& tabs) const
{
    for (int i = 0; i < kTestCount && std::size_t(i) < counters.size(); ++i) {
        const Test& test = m_tests[std::size_t(i)];
        if (test.criteria.empty())
            continue;
        const bool hit = counters[std::size_t(i)] != 0;
        const bool selected
            = ((m_nRaiseMode == 9 || m_nRaiseMode == 13 || m_nRaiseMode == 10 || m_nRaiseMode == 14) && !hit)
            || ((m_nRaiseMode == 11 || m_nRaiseMode == 15 || m_nRaiseMode == 12 || m_nRaiseMode == 16) && hit);
        if (!selected)
            continue;
        text::CStringArrayEx left { "Test #" };
        text::CStringArrayEx right { std::to_string(i + 1) };
        for (const CCriterion& criterion : test.criteria) {
            left.push_back("  " + criterion.GetColumnTitle().toStdString());
            right.push_back(criterion.GetValue().toStdString());
        }
        // Copied before the first join, which changes `left`; the tabbed form needs the unjoined
        // labels.
        text::CStringArrayEx tabbed = left;
        text::JoinPairs(left, right, std::nullopt);
        text::JoinPairs(tabbed, right, std::string_view("\t"));
        text.append(QStringLiteral("---"));
        tabs.append(QStringLiteral("---"));
        for (const std::string& line : left)
            text.append(QString::fromStdString(line));
        for (const std::string& line : tabbed)
            tabs.append(QString::fromStdString(line));
    }
}

} // namespace tw::alarms
