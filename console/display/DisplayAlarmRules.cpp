/*
 * Decides from a display's entries whether its alarm is to be raised, and asks the raiser to do
 * it. Mode 0 is checked entry by entry; the other known modes are mapped to one of eight rules,
 * which a single walk over the entries evaluates for the whole display or for one agent. The mode
 * tables of the two scopes share no number, so for a given mode at most one of the two evaluating
 * functions does anything.
 */
#include "console/display/DisplayAlarmRules.h"

#include "console/display/DspBaseFormat.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tw::display {
namespace display_alarm_rules {

enum class Scope { Display, Agent };

// The rule of a mode within its scope: the entry modes and the test modes.
enum class Rule { NoneMet, SomeMet, AllMet, SomeNotMet, FewerTests, NoTests, SomeTests, AllTests };

// A mode's position in its table is the value of its Rule, so the tables and the enum must keep
// the same order: agent mode 7 is at position 3, SomeNotMet, and 13 at position 4, FewerTests.
std::optional<Rule> ruleOf(std::uint32_t mode, Scope scope)
{
    // Per display 4 5 6 8 9 10 11 12; per agent 1 2 3 7 13 14 15 16.
    static constexpr std::uint32_t kDisplay[] = { 4, 5, 6, 8, 9, 10, 11, 12 };
    static constexpr std::uint32_t kAgent[] = { 1, 2, 3, 7, 13, 14, 15, 16 };
    const std::uint32_t* modes = scope == Scope::Display ? kDisplay : kAgent;
    for (int i = 0; i < 8; ++i)
        if (modes[i] == mode)
            return Rule(i);
    return std::nullopt;
}

struct Outcome {
    bool raise = false;
    // The entries that led to the raise; stays empty for NoneMet and for the four test rules.
    RaisedEntries entries;
    std::vector<std::uint32_t> counters;
};

// Walks the shown entries that `take` accepts and decides the rule.
template <class Take> Outcome evaluate(const CDspBaseFormat& format, Rule rule, DisplayAlarm& alarm, Take take)
{
    Outcome outcome;
    // Relies on the four test rules standing last in the enum.
    const bool testModes = rule >= Rule::FewerTests;
    int total = 0;
    int met = 0;
    for (int i = 0; i < format.GetEntryCount(); ++i) {
        const CDspEntry* entry = format.GetEntry(i);
        if (entry == nullptr || !take(*entry) || !entry->IsShown())
            continue;
        ++total;
        if (!alarm.IsBound())
            continue;
        if (testModes) {
            // The same vector is passed for each entry and read only after the walk, so the test
            // rules judge the entries together.
            alarm.EvaluateTests(*entry, outcome.counters);
            continue;
        }
        const bool matched = alarm.Evaluate(*entry);
        met += matched ? 1 : 0;
        if ((matched && (rule == Rule::SomeMet || rule == Rule::AllMet)) || (!matched && rule == Rule::SomeNotMet))
            outcome.entries.push_back(entry);
    }
    // Counts tests, not matches: counters of 2, 0 and 1 with three tests give 2 tests met, so
    // FewerTests and SomeTests hold while NoTests and AllTests do not.
    const auto testsMet = int(std::count_if(
        outcome.counters.begin(), outcome.counters.end(), [](std::uint32_t counter) { return counter != 0; }));
    const int tests = alarm.GetTestCount();
    switch (rule) {
    case Rule::NoneMet:
        outcome.raise = met == 0;
        break;
    case Rule::SomeMet:
        outcome.raise = met > 0;
        break;
    case Rule::AllMet:
        // With no shown entry both numbers are 0, so this rule holds, as does NoneMet, while
        // SomeMet and SomeNotMet do not.
        outcome.raise = met == total;
        break;
    case Rule::SomeNotMet:
        outcome.raise = met != total;
        break;
    case Rule::FewerTests:
        outcome.raise = testsMet < tests;
        break;
    case Rule::NoTests:
        outcome.raise = testsMet == 0;
        break;
    case Rule::SomeTests:
        outcome.raise = testsMet > 0;
        break;
    case Rule::AllTests:
        outcome.raise = testsMet == tests;
        break;
    }
    return outcome;
}

} // namespace display_alarm_rules

void CheckEntryAlarm(
    const CDspBaseFormat& format, const CDspEntry& entry, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser)
{
    // Evaluate stands last, so it runs only for a shown entry and a bound alarm in mode 0.
    if (alarm.IsRaiseMode(0) && alarm.IsBound() && entry.IsShown() && alarm.Evaluate(entry))
        raiser.RaiseForEntry(alarm, format, entry);
}

void CheckEntryAlarms(const CDspBaseFormat& format, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser)
{
    for (int i = 0; i < format.GetEntryCount(); ++i)
        if (const CDspEntry* entry = format.GetEntry(i))
            CheckEntryAlarm(format, *entry, alarm, raiser);
}

void EvaluateDisplayAlarm(
    const CDspBaseFormat& format, int displayId, const QString& title, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser)
{
    using namespace display_alarm_rules;
    const std::optional<Rule> rule = ruleOf(alarm.GetRaiseMode(), Scope::Display);
    if (!rule)
        return;
    const Outcome outcome = evaluate(format, *rule, alarm, [](const CDspEntry&) { return true; });
    if (outcome.raise)
        raiser.RaiseForDisplay(alarm, displayId, title, format, outcome.entries, outcome.counters);
}

void EvaluateAgentAlarm(const CDspBaseFormat& format, int displayId, const QString& title, std::uint32_t agent,
    const QString& agentName, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser)
{
    using namespace display_alarm_rules;
    const std::optional<Rule> rule = ruleOf(alarm.GetRaiseMode(), Scope::Agent);
    if (!rule)
        return;
    // Entries of other agents are skipped before they are counted, so AllMet here means all shown
    // entries of this agent.
    const Outcome outcome
        = evaluate(format, *rule, alarm, [agent](const CDspEntry& entry) { return entry.GetAgent() == agent; });
    if (outcome.raise)
        raiser.RaiseForAgent(alarm, displayId, title, agent, agentName, format, outcome.entries, outcome.counters);
}

} // namespace tw::display
