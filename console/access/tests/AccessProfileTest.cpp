/*
 * Checks access profiles from the single privilege digit up to lists saved on a server. A profile
 * keeps its rights as a string of 0 and 1 digits indexed by privilege number, and RightsTable
 * supplies the groups and names used for lists, descriptions and the Perl export. The Perl tests
 * run the exported script and compare what it prints, rather than comparing its source.
 * CAccessProfiles holds the profiles, hands New and Edit to whichever editor is registered, and
 * reads and writes the stored lines. Most tests start from Granted, which yields a full-length
 * string with chosen digits set.
 */
#include "console/access/AccessProfile.h"
#include "console/access/AccessProfileEditor.h"
#include "console/access/AccessProfiles.h"
#include "console/access/RightsTable.h"
#include "console/access/tests/PerlRun.h"

#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/scripts/ScriptValue.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace access_profile_test {

using definitions::kSystemArea;

// Fills the string with zeros first because SetPrivilege does not lengthen a string that is too
// short. Granted({ 3 }) gives kPrivilegeCount digits with a 1 at index 3 alone.
CAccessProfile Granted(std::initializer_list<int> numbers)
{
    CAccessProfile profile;
    profile.SetPrivilegeString(QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
    for (const int number : numbers)
        profile.SetPrivilege(number, true);
    return profile;
}

TEST(AccessProfileTest, PrivilegesBeyondTheStringAreNotGranted)
{
    CAccessProfile profile = Granted({ 3 });
    EXPECT_TRUE(profile.HasPrivilege(3));
    EXPECT_FALSE(profile.HasPrivilege(150));
    // Setting a number past the end is ignored: the string neither grows nor changes, so a later
    // read of that number still gives false.
    profile.SetPrivilege(150, true);
    EXPECT_EQ(profile.GetPrivilegeString().size(), CAccessProfile::kPrivilegeCount);
    EXPECT_FALSE(profile.HasAllPrivileges());
    profile.GrantAll();
    EXPECT_TRUE(profile.HasAllPrivileges());
    profile.UpdateAllAgentsFlag();
    EXPECT_TRUE(profile.IsAllAgentTypes());
    // 53 has no row but belongs to the range.
    profile.SetPrivilege(53, false);
    // The flag is worked out again by this call. Clearing 53 takes it away, while HasAllPrivileges
    // stays true because that number has no row in the table.
    profile.UpdateAllAgentsFlag();
    EXPECT_FALSE(profile.IsAllAgentTypes());
    EXPECT_TRUE(profile.HasAllPrivileges());
}

struct ConnectCase {
    const char* name;
    std::uint32_t type;
    std::uint32_t subtype;
    bool expectProxy;
    // An initializer_list only refers to its numbers. Those written in the cases array live as
    // long as the array, so don't build a case from a list that ends sooner.
    std::initializer_list<int> granted;
    bool allowed;
    const char* error;
};

TEST(AccessProfileTest, CanConnectToFollowsTypeAndSubtypeWords)
{
    // The type word must match as a whole: 2 is known, but 2 | 1 = 3 is refused as unknown even
    // though 50 is granted. For type 4 the subtype picks the privilege: 0x8000 needs 58, 0x200000
    // needs none, and 0x400 is unknown, reported as 4 | 0x400 = 00000404. For a proxy the caller's
    // expectation decides, not the privileges.
    const ConnectCase cases[] = {
        { "windows granted", 2, 0, false, { 50 }, true, "" },
        { "windows refused", 2, 0, false, { 51 }, false, "No access to: Windows 2000/NT" },
        { "windows extra bit", 2 | 1, 0, false, { 50 }, false, "Error: unknown agent type 00000003" },
        { "vms", 8, 0, false, { 51 }, true, "" },
        { "as400", 16, 0, false, { 52 }, true, "" },
        { "linux granted", 4, 0x8000, false, { 58 }, true, "" },
        { "aix refused", 4, 0x4000, false, { 58 }, false, "No access to: UNIX (IBM AIX)" },
        { "unix free subtype", 4, 0x200000, false, {}, true, "" },
        { "unix unknown subtype", 4, 0x400, false, { 54, 55, 56, 57, 58 }, false,
            "Error: unknown agent type 00000404" },
        { "proxy expected", 0x200, 0, true, {}, true, "" },
        { "proxy not expected", 0x200, 0, false, { 50 }, false, "Connected to a proxy server, not an agent." },
        { "agent where a proxy was expected", 2, 0, true, { 50 }, false, "Connected to an agent, not a proxy server." },
    };
    for (const ConnectCase& c : cases) {
        const CAccessProfile profile = Granted(c.granted);
        QString error;
        EXPECT_EQ(profile.CanConnectTo(c.type, c.subtype, c.expectProxy, error), c.allowed) << c.name;
        // The error text is compared for refusals only; what it holds after an allowed connection
        // is left open.
        if (!c.allowed) {
            EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
        }
    }
}

TEST(AccessProfileTest, GroupsAndDescriptionFollowTheTable)
{
    const CAccessProfile profile = Granted({ 24 });
    QStringList groups;
    std::vector<bool> system;
    profile.GetPrivilegeList(groups, system);
    ASSERT_GE(groups.size(), 3);
    EXPECT_EQ(groups.mid(0, 3),
        (QStringList { QStringLiteral("User Accounts"), QStringLiteral("Access"), QStringLiteral("Displays") }));
    // The system flags run parallel to the groups, so index 2 belongs to Displays.
    EXPECT_EQ(system[2], false);
    EXPECT_EQ(profile.FindPrivilegesInGroup(QStringLiteral("Access")), std::vector<int> { 24 });

    std::vector<int> numbers;
    std::vector<bool> granted;
    QStringList names;
    std::vector<bool> levels;
    // The four results are parallel, one element per privilege of the group. They are replaced on
    // each call, which is why the same variables can be passed again below.
    profile.GetPrivilegeTree(QStringLiteral("Access"), numbers, granted, names, levels);
    EXPECT_EQ(numbers, std::vector<int> { 24 });
    EXPECT_EQ(granted, std::vector<bool> { true });
    EXPECT_EQ(names, QStringList { QStringLiteral("Override Access Control") });
    ASSERT_EQ(levels.size(), 1u);
    // Only 24 is granted and it belongs to Access, so no privilege listed under Displays may show
    // as granted.
    profile.GetPrivilegeTree(QStringLiteral("Displays"), numbers, granted, names, levels);
    EXPECT_EQ(numbers, profile.FindPrivilegesInGroup(QStringLiteral("Displays")));
    EXPECT_EQ(std::count(granted.begin(), granted.end(), true), 0);
    EXPECT_EQ(names.size(), qsizetype(numbers.size()));
    profile.GetPrivilegeTree(QStringLiteral("access"), numbers, granted, names, levels);
    EXPECT_TRUE(numbers.empty()) << "groups compare exactly";

    const QStringList lines = profile.DescribePrivileges();
    // There is one line per table row, in table order. The first row is privilege 24, the one
    // granted here, so it ends in Yes and the last one in No.
    ASSERT_EQ(lines.size(), qsizetype(RightsTable().size()));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("(Access) Override Access Control ")));
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("..: Yes")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("..: No")));
}

TEST(AccessProfileTest, ThePerlProfileRunsInPerlAndPrintsTheTable)
{
    const CAccessProfile profile = Granted({ 24, 50, 58 });
    // The marker appears twice, yet the profile may be written once only. Both markers stand in
    // Perl comments, so they do no harm to the script as it runs.
    QStringList script { QStringLiteral("use strict;"), QStringLiteral("# @{{INCLUDE_PROFILE"),
        QStringLiteral("# @{{INCLUDE_PROFILE") };
    profile.WritePerlProfile(script);
    EXPECT_EQ(script.count(QStringLiteral("#   User Profile.")), 1);
    // Walks the exported hash of hashes, group first and then privilege name, and prints each pair
    // in the form the expected lines are built in.
    script << QStringLiteral("for my $g (sort keys %UserProfile) { for my $n (sort keys %{$UserProfile{$g}}) {")
           << QStringLiteral("print \"($g) $n=$UserProfile{$g}{$n}\\n\"; } }");
    const test::PerlResult run = test::RunPerl(script);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    QStringList expected;
    // The Perl key is the row's name with its suffix appended. Two rows with the same group and
    // key would collapse into one hash entry and show up here as a missing line.
    for (const RightsRow& row : RightsTable())
        expected.append(
            QStringLiteral("(%1) %2%3=%4")
                .arg(QString::fromUtf8(row.group), QString::fromUtf8(row.name), QString::fromUtf8(row.suffix),
                    profile.HasPrivilege(row.number) ? QStringLiteral("1") : QStringLiteral("0")));
    QStringList printed = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Perl sorts by group and then by name, the table has an order of its own. Sorting both lists
    // the same way leaves only the content to compare.
    expected.sort();
    printed.sort();
    EXPECT_EQ(printed, expected);
}

TEST(AccessProfileTest, AValueHoldingTheMarkerIsNoMarker)
{
    // A value exported earlier into a block of its own (an agent's
    // description inside a routine) must not draw the profile into that block.
    QStringList script { QStringLiteral("use strict;"), QStringLiteral("sub Agents {"),
        QStringLiteral("    my $description = \"%1\";").arg(scripts::PerlEscaped(QStringLiteral("@{{INCLUDE_PROFILE"))),
        QStringLiteral("}"), QStringLiteral("# @{{INCLUDE_PROFILE") };
    Granted({ 24 }).WritePerlProfile(script);
    // The real marker is at index 4, after the sub's closing brace at 3, and the block's heading
    // follows at 6. Had the quoted text at index 2 counted as a marker, the block would have
    // started inside the sub.
    EXPECT_EQ(script.indexOf(QStringLiteral("#   User Profile.")), 6);
    // Under strict, this line compiles only if %UserProfile is visible at file level, so it also
    // proves that the hash was not declared inside the sub.
    script << QStringLiteral("print scalar(keys %UserProfile);");
    const test::PerlResult run = test::RunPerl(script);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QStringList groups;
    for (const RightsRow& row : RightsTable())
        if (!groups.contains(QString::fromUtf8(row.group)))
            groups.append(QString::fromUtf8(row.group));
    EXPECT_EQ(run.output, QString::number(groups.size()));
}

TEST(AccessProfileTest, AScriptWithoutTheMarkerIsUnchanged)
{
    QStringList script { QStringLiteral("print 1;") };
    Granted({}).WritePerlProfile(script);
    EXPECT_EQ(script, QStringList { QStringLiteral("print 1;") });
}

TEST(AccessProfileTest, ShortStringsGetTheDefaultTail)
{
    definitions::test::FixedServices fixed;
    CAccessProfiles profiles(fixed.Services());
    CAccessProfile stored;
    // Ninety digits are fewer than a complete string has, so parsing has to supply the rest.
    stored.Set(QStringLiteral("Short"), QString(90, QLatin1Char('0')));
    stored.AddToken(QStringLiteral("T1"));
    profiles.Add(stored);
    QStringList lines;
    profiles.SerializeAll(lines);

    // Each tail has 11 digits and completes the 90 stored ones to 101. A user profile thereby
    // gains privileges 90 to 94, a master profile 90 to 97.
    const QString tail = QStringLiteral("11111000000");
    const QString masterTail = QStringLiteral("11111111000");
    // The same stored lines are read into both kinds of list; the kind given to the constructor
    // decides which tail is added.
    for (const bool master : { false, true }) {
        CAccessProfiles parsed(fixed.Services(), master ? definitions::kMasterProfiles : definitions::kUserProfiles);
        parsed.ParseLines(nullptr, lines);
        ASSERT_EQ(parsed.GetCount(), 1);
        EXPECT_EQ(parsed.GetAt(0).GetPrivilegeString(), QString(90, QLatin1Char('0')) + (master ? masterTail : tail));
        EXPECT_EQ(parsed.GetAt(0).GetTokens(), QStringList { QStringLiteral("T1") });
    }
}

// Plays the "User Profiles" dialog: grants privilege 5 (from none for a new
// profile) and answers OK, or answers Cancel.
class ScriptedProfileDialog final : public AccessProfileEditor {
public:
    bool Run(CAccessProfile& profile, bool isNew, const QStringList& existingTitles) override
    {
        ++runs;
        // Notes what the dialog was shown before changing anything, so the tests see the title the
        // list passed in, not the new one.
        seen = profile.GetTitle();
        seenNew = isNew;
        seenTitles = existingTitles;
        if (isNew)
            profile.SetPrivilegeString(QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        // The profile is changed even when the answer will be Cancel, which leaves it to the
        // caller to drop the changes.
        profile.SetPrivilege(5, true);
        if (!rename.isEmpty())
            profile.SetTitle(rename);
        return ok;
    }
    bool RunMaster(CAccessProfile&, bool&) override { return false; }
    bool ok = true;
    QString rename;
    int runs = 0;
    QString seen;
    bool seenNew = false;
    QStringList seenTitles;
};

TEST(AccessProfilesTest, NewAndEditRunTheRegisteredDialog)
{
    definitions::test::FixedServices fixed;
    tw::test::LogCapture log;
    ScriptedProfileDialog dialog;
    CAccessProfiles profiles(fixed.Services());
    CAccessProfile stored = Granted({ 1 });
    stored.SetTitle(QStringLiteral("Operators"));
    profiles.Add(stored);

    // Without a registered editor New fails and logs the reason, so this has to run before the
    // dialog is added.
    EXPECT_FALSE(profiles.New());
    EXPECT_EQ(log.WithTitle(QStringLiteral("Account Profiles")).at(0)->GetLines(),
        QStringList { QStringLiteral("No access profile editor is available.") });
    fixed.Editors().add(definitions::kUserProfiles, dialog);

    dialog.rename = QStringLiteral("Auditors");
    ASSERT_TRUE(profiles.New());
    EXPECT_TRUE(dialog.seenNew);
    EXPECT_EQ(dialog.seen, QStringLiteral("<New Profile>"));
    // The titles handed to the dialog are those already in the list; the profile being created is
    // not among them.
    EXPECT_EQ(dialog.seenTitles, QStringList { QStringLiteral("Operators") });
    ASSERT_NE(profiles.Find(QStringLiteral("Auditors")), nullptr);
    EXPECT_TRUE(profiles.Find(QStringLiteral("Auditors"))->HasPrivilege(5));

    dialog.rename.clear();
    // Edit finds the title whatever its case, and the dialog is shown the stored spelling.
    ASSERT_TRUE(profiles.Edit(QStringLiteral("OPERATORS")));
    EXPECT_FALSE(dialog.seenNew);
    EXPECT_EQ(dialog.seen, QStringLiteral("Operators"));
    // Privilege 1 was there before, 5 was added by the dialog: an edit starts from the stored
    // rights, not from an empty profile.
    EXPECT_TRUE(profiles.Find(QStringLiteral("Operators"))->HasPrivilege(1));
    EXPECT_TRUE(profiles.Find(QStringLiteral("Operators"))->HasPrivilege(5));

    dialog.ok = false;
    EXPECT_FALSE(profiles.New());
    EXPECT_FALSE(profiles.Edit(QStringLiteral("Auditors")));
    // Taken after both cancelled runs, so the next check shows that an unknown title does not open
    // the dialog at all.
    const int runs = dialog.runs;
    EXPECT_FALSE(profiles.Edit(QStringLiteral("nobody")));
    EXPECT_EQ(dialog.runs, runs);
    // Operators and Auditors remain; the cancelled New added nothing.
    EXPECT_EQ(profiles.GetCount(), 2);
}

using AccessProfilesServerTest = definitions::test::DefinitionServerFixture;

TEST_F(AccessProfilesServerTest, ProfilesRoundTripAndAHandEditedOneIsDropped)
{
    CAccessProfiles profiles(m_services);
    CAccessProfile all;
    // The umlaut here and the quotes in the token below must survive saving and loading unchanged.
    all.Set(QStringLiteral("Administrat\u00f6rs"), QString());
    all.GrantAll();
    all.SetEnabled(true);
    all.AddToken(QStringLiteral("Tok \"1\""));
    all.AddToken(QStringLiteral("Tok 2"));
    all.UpdateAllAgentsFlag();
    profiles.Add(all);
    CAccessProfile some = Granted({ 1, 2 });
    some.SetTitle(QStringLiteral("Operators"));
    profiles.Add(some);
    QString error;
    ASSERT_TRUE(profiles.Save(error)) << error.toStdString();

    CAccessProfiles readBack(m_services);
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    ASSERT_EQ(readBack.GetCount(), 2);
    EXPECT_EQ(readBack.GetAt(0), all);
    EXPECT_EQ(readBack.GetAt(1), some);
    EXPECT_EQ(readBack.IndexOf(QStringLiteral("ADMINISTRAT\u00d6RS")), 0);
    EXPECT_TRUE(m_log->Entries().empty());

    QStringList lines;
    profiles.SerializeAll(lines);
    const qsizetype privileges = lines.lastIndexOf(QStringLiteral("101 : ") + some.GetPrivilegeString());
    // lastIndexOf gives -1 when the line is absent, which must not be used as an index below.
    ASSERT_GT(privileges, 0);
    // Only the privilege line is altered; the profile's other lines stay as they were serialized.
    lines[privileges] = QStringLiteral("101 : ") + QString(101, QLatin1Char('1'));
    WriteAreaFile(kSystemArea, QStringLiteral("User Profiles.txt"), lines);
    // Load still succeeds when it drops a profile. It replaces the earlier content, keeps the
    // administrators' profile and logs one entry for the dropped one.
    ASSERT_TRUE(readBack.Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(readBack.GetCount(), 1);
    EXPECT_FALSE(readBack.Exists(QStringLiteral("Operators")));
    EXPECT_EQ(m_log->WithTitle(QStringLiteral("Account Profiles")).size(), 1u);
}

TEST(AccessProfileTest, ResetEmptiesTheProfileButKeepsTheAllAgentTypesFlag)
{
    CAccessProfile profile;
    profile.GrantAll();
    profile.UpdateAllAgentsFlag();
    // Passes the profile's own string back in, so that it gains a title without losing the rights
    // granted above.
    profile.Set(QStringLiteral("Operators"), profile.GetPrivilegeString());
    profile.SetEnabled(true);
    profile.AddToken(QStringLiteral("Printers"));
    profile.Reset();
    EXPECT_FALSE(profile.IsEnabled());
    EXPECT_TRUE(profile.GetTitle().isEmpty());
    EXPECT_TRUE(profile.GetPrivilegeString().isEmpty());
    EXPECT_TRUE(profile.GetTokens().isEmpty());
    EXPECT_FALSE(profile.CanSaveDisplays());
    EXPECT_FALSE(profile.CanEditDosCommands());
    EXPECT_TRUE(profile.IsAllAgentTypes());
    // ResetToDefaults clears that flag too.
    profile.ResetToDefaults();
    EXPECT_FALSE(profile.IsAllAgentTypes());
}

TEST(AccessProfileRightsTest, EachRightTestReadsItsOwnNumber)
{
    struct Case {
        bool (CAccessProfile::*test)() const;
        int number;
    };
    // The Define and Edit tests of one subject can share a number: 23, 30, 64 and 68 each appear
    // twice.
    const Case cases[] = {
        { &CAccessProfile::CanSaveDisplays, 2 },
        { &CAccessProfile::CanDefineTasks, 12 },
        { &CAccessProfile::CanDefineSchedules, 13 },
        { &CAccessProfile::CanDefineReports, 14 },
        { &CAccessProfile::CanRunTasks, 16 },
        { &CAccessProfile::CanDefineIntegrationClasses, 23 },
        { &CAccessProfile::CanDefineTelnetClients, 30 },
        { &CAccessProfile::CanDefineRemoteDesktops, 64 },
        { &CAccessProfile::CanDefineDosCommands, 68 },
        { &CAccessProfile::CanEditUserAccess, 0 },
        { &CAccessProfile::CanEditAlarms, 11 },
        { &CAccessProfile::CanEditIntegrationClasses, 23 },
        { &CAccessProfile::CanEditTelnetClients, 30 },
        { &CAccessProfile::CanEditRemoteDesktops, 64 },
        { &CAccessProfile::CanEditDosCommands, 68 },
    };
    // Each test is tried on an empty profile, with its own digit alone set, and with every digit
    // but its own set. The second step fails if it reads another number, the third if some other
    // right is enough to pass.
    for (const Case& c : cases) {
        CAccessProfile profile;
        EXPECT_FALSE((profile.*c.test)()) << c.number;
        QString only(128, u'0');
        only[c.number] = u'1';
        profile.SetPrivilegeString(only);
        EXPECT_TRUE((profile.*c.test)()) << c.number;
        QString allBut(128, u'1');
        allBut[c.number] = u'0';
        profile.SetPrivilegeString(allBut);
        EXPECT_FALSE((profile.*c.test)()) << c.number;
    }
}

} // namespace access_profile_test
} // namespace tw::access
