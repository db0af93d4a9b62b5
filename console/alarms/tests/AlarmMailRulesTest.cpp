/*
 * Pins down how an alarm definition keeps each mail rule as one text line and reads it back:
 * enabled digit, seven weekday digits, From, To, two option digits, addresses. The first tests
 * cover writing a line and checking input; the later ones match rules against a weekday and a
 * second of the day, then turn the matching rules into two address lists. Several put lines
 * straight into the list behind GetMailRules(), so shorter forms than AddMailRule writes are read
 * as well.
 */
#include "console/alarms/AlarmDefinition.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_mail_rules_test {

using namespace Qt::StringLiterals;

// The index is the weekday number GetMailRecipients takes; 0 and 6 are the days off here.
constexpr std::array<bool, 7> kWeekdays { false, true, true, true, true, true, false };
constexpr std::array<bool, 7> kEveryDay { true, true, true, true, true, true, true };

// Returns positions in the rule list, counted from 0 with disabled rules included, not addresses.
std::vector<int> recipients(const CAlarmDefinition& alarm, int weekday, int second)
{
    std::vector<int> rules;
    alarm.GetMailRecipients(weekday, second, rules);
    return rules;
}

TEST(AlarmMailRulesTest, AddWritesTheRuleLine)
{
    CAlarmDefinition alarm;
    alarm.AddMailRule(
        true, kWeekdays, QStringLiteral("0800"), QStringLiteral("1800"), true, false, QStringLiteral("ops"));
    // Times are fitted to four characters, not refused: "8" is padded on the left with three
    // blanks and "123456" is cut to "1234", so the fields after them keep their places.
    alarm.AddMailRule(
        false, kEveryDay, QStringLiteral("8"), QStringLiteral("123456"), false, true, QStringLiteral("a;b"));
    EXPECT_EQ(alarm.GetMailRules(),
        (QStringList { QStringLiteral("1 0111110 0800 1800 10 ops"), QStringLiteral("0 1111111    8 1234 01 a;b") }));
}

TEST(AlarmMailRulesTest, Validation)
{
    struct Row {
        bool enabled;
        const char* from;
        const char* to;
        const char* addresses;
        const char* error;
    };
    // A disabled rule passes whatever it holds. Otherwise hours end at 23 and minutes at 59, and
    // an address of blanks counts as missing.
    const Row rows[] = {
        { false, "9999", "9999", "", "" },
        { true, "2400", "0100", "a", "Invalid From time" },
        { true, "0060", "0100", "a", "Invalid From time" },
        { true, "0000", "2460", "a", "Invalid To time" },
        { true, "0000", "2359", "   ", "Address is required" },
        { true, "0000", "2359", "a", "" },
    };
    for (const Row& row : rows) {
        // Starts non-empty so that a valid row proves the error text is cleared.
        QString error = QStringLiteral("stale");
        const bool valid = CAlarmDefinition::ValidateMailRule(row.enabled, QString::fromLatin1(row.from),
            QString::fromLatin1(row.to), QString::fromLatin1(row.addresses), error);
        EXPECT_EQ(valid, *row.error == '\0') << row.from << " " << row.to;
        EXPECT_EQ(error, QLatin1StringView(row.error));
    }
}

TEST(AlarmMailRulesTest, WindowsAndWeekdays)
{
    struct Row {
        const char* rule;
        int weekday;
        int second;
        bool applies;
    };
    // The To minute counts in full: 1200 to 1200 takes 43259 (12:00:59) but not 43260. A From
    // later than To runs over midnight, so 2200 to 0600 takes 84600 (23:30) and 21599 (05:59:59).
    // Weekday 7 and seconds -1 and 86400 match nothing. In the cut-off "1 01", weekday 2 has no
    // digit and counts as off.
    const Row rows[] = {
        { "1 1111111 0000 2359 00 ops", 3, 0, true },
        { "1 1111111 0000 2359 00 ops", 3, 86399, true },
        { "1 1111111 0000 2359 00 ops", 3, 86400, false },
        { "1 1111111 0000 2359 00 ops", 7, 100, false },
        { "1 1111111 0000 2359 00 ops", 3, -1, false },
        { "1 1111111 2200 0600 00 ops", 2, 84600, true },
        { "1 1111111 2200 0600 00 ops", 2, 21599, true },
        { "1 1111111 2200 0600 00 ops", 2, 21660, false },
        { "1 1111111 1201 1200 00 ops", 2, 43230, true },
        { "1 1111111 1200 1200 00 ops", 2, 43259, true },
        { "1 1111111 1200 1200 00 ops", 2, 43260, false },
        { "1 1000000 0000 2359 00 ops", 0, 10, true },
        { "1 1000000 0000 2359 00 ops", 1, 10, false },
        { "0 1111111 0000 2359 00 ops", 1, 10, false },
        { "1 0111110 0800 1800 ops", 1, 18 * 3600 + 59, true },
        { "1 0111110 0800 1800 ops", 0, 9 * 3600, false },
        { "1 01", 1, 0, true },
        { "1 01", 2, 0, false },
    };
    for (const Row& row : rows) {
        CAlarmDefinition alarm;
        alarm.GetMailRules() = { QString::fromLatin1(row.rule) };
        EXPECT_EQ(recipients(alarm, row.weekday, row.second).size(), row.applies ? 1u : 0u)
            << row.rule << " " << row.weekday << " " << row.second;
    }
}

TEST(AlarmMailRulesTest, FirstOnlyOrAllMatching)
{
    CAlarmDefinition alarm;
    alarm.GetMailRules() = { QStringLiteral("0 1111111 0000 2359 00 off"), QStringLiteral("1 1111111 0000 2359 00 a"),
        QStringLiteral("1 1111111 0000 2359 00 b") };
    // The disabled rule at 0 does not use up the single match; the search goes on to 1.
    EXPECT_EQ(recipients(alarm, 1, 60), std::vector<int> { 1 });
    alarm.SetMailAllMatching(true);
    EXPECT_EQ(recipients(alarm, 1, 60), (std::vector<int> { 1, 2 }));
}

TEST(AlarmMailRulesTest, AddressesSortedSummariesInOrderOnceRulesSkipped)
{
    // A Monday at 09:30:45, inside 0800 to 1800 on a day that kWeekdays has on.
    class Monday final : public Clock {
    public:
        QDateTime now() const override { return QDateTime(QDate(2024, 3, 4), QTime(9, 30, 45)); }
    } monday;
    CAlarmDefinition alarm;
    alarm.SetClock(monday);
    alarm.SetMailAllMatching(true);
    // Without the first option the addresses go to the full list, trimmed, sorted, and rid of
    // empty and repeated ones.
    alarm.AddMailRule(true, kWeekdays, QStringLiteral("0800"), QStringLiteral("1800"), false, false,
        QStringLiteral("beta; alpha;;beta"));
    // The first option sends them to the summary list instead, where order and repeats stay: z, y,
    // z.
    alarm.AddMailRule(
        true, kWeekdays, QStringLiteral("0800"), QStringLiteral("1800"), true, false, QStringLiteral("z;y;z"));
    alarm.AddMailRule(
        true, kWeekdays, QStringLiteral("0800"), QStringLiteral("1800"), false, true, QStringLiteral("once"));
    // Has no option digits, so what follows the times is the address, inner blank included.
    alarm.GetMailRules().append(QStringLiteral("1 0111110 0800 1800 old one"));
    QStringList full;
    QStringList summary;
    alarm.GetMailAddresses(full, summary, false);
    EXPECT_EQ(full, (QStringList { u"alpha"_s, u"beta"_s, u"old one"_s, u"once"_s }));
    EXPECT_EQ(summary, (QStringList { u"z"_s, u"y"_s, u"z"_s }));
    // True leaves out rules with the second option, here "once".
    alarm.GetMailAddresses(full, summary, true);
    EXPECT_EQ(full, (QStringList { u"alpha"_s, u"beta"_s, u"old one"_s }));
    // Weekday 0 is off in all four rules; the lists filled above must come back empty, not keep
    // their old content.
    alarm.GetMailAddresses(full, summary, false, 0, -1);
    EXPECT_TRUE(full.isEmpty());
    EXPECT_TRUE(summary.isEmpty());
}

} // namespace alarm_mail_rules_test
} // namespace tw::alarms
