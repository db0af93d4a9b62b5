// What activating a node chooses, as a table of kind, index and rights.

#include "console/selection/SelectionActivation.h"
#include "console/selection/GettingStarted.h"
#include "console/selection/SelectionNodes.h"

#include "console/core/SessionPrivileges.h"

#include <gtest/gtest.h>

#include <set>

namespace tw::selection {
namespace selection_activation_test {

using shell::Privilege;
using shell::RegisteredMessage;
using Step = Activation::Step;

// Gives the same answer for each privilege, so a table can be run once with all rights and once
// with none. Which right a kind asks for is then read from the refusal, which names it.
class GivenRights final : public shell::SessionPrivileges {
public:
    explicit GivenRights(bool all)
        : m_all(all)
    {
    }
    bool HasPrivilege(Privilege) const override { return m_all; }

private:
    bool m_all;
};

// Builds the expected activation for a message. The right and the text stay empty, as a posted
// message uses neither; `step` says whether it goes to the frame, to the pane, or to the frame
// after a preview.
Activation Post(RegisteredMessage message, qint64 wParam, qint64 lParam, Step step = Step::PostToFrame)
{
    return { step, message, wParam, lParam, {}, {} };
}

// A refusal carries only the missing right. Start and the two zeros fill the message fields and do
// not mean that something is posted.
Activation Refused(Privilege right)
{
    return { Step::Refuse, RegisteredMessage::Start, 0, 0, right, {} };
}

// For steps that act without a message. The text names the guide, document or display to open and
// stays empty for steps that need none.
Activation Only(Step step, const char* text = "")
{
    return { step, RegisteredMessage::Start, 0, 0, {}, QString::fromUtf8(text) };
}

TEST(SelectionActivationTest, EachKindPostsItsMessageOrIsRefusedWithoutItsRight)
{
    // `allowed` is the result with all rights and `denied` the result with none. Where a row has
    // the same value in both, as for filters and alarms, the kind is not guarded by a right.
    struct Case {
        std::uint16_t kind;
        std::uint16_t index;
        bool preview;
        // A stored item is located by source and index packed into lParam: source 2 and index 3
        // give (2 << 16) | 3 = 0x20003. A built-in display has no source part, so index 5 is sent
        // as plain 5. Saved and built-in displays share CreateDisplay and are told apart by
        // wParam, 1 for saved and 0 for built-in. For filters and alarms, wParam 1 with lParam 0
        // removes what is applied.
        Activation allowed;
        Activation denied;
    };
    // Source 2 (the second mapping), so the locator is 0x2xxxx.
    const Case cases[] = {
        { kSessionNode, 3, false, Post(RegisteredMessage::ApplyConfig, 0, 0x20003), Refused(Privilege::StartSessions) },
        { kSessionNode, 3, true, Post(RegisteredMessage::ApplyConfig, 0, 0x20003, Step::PreviewThenPost),
            Refused(Privilege::StartSessions) },
        { kSavedDisplayNode, 4, false, Post(RegisteredMessage::CreateDisplay, 1, 0x20004),
            Refused(Privilege::StartCustomDisplays) },
        { kBuiltInDisplayNode, 3, false, Only(Step::OpenFileExplorer), Refused(Privilege::FileExplorer) },
        { kBuiltInDisplayNode, 7, false, Only(Step::OpenFileSecurityExplorer),
            Refused(Privilege::FileSecurityExplorer) },
        { kBuiltInDisplayNode, 6, false, Only(Step::OpenRegistryExplorer), Refused(Privilege::RegistryExplorer) },
        { kBuiltInDisplayNode, 5, false, Post(RegisteredMessage::CreateDisplay, 0, 5),
            Refused(Privilege::StartCustomDisplays) },
        { kCustomDisplayNode, 9, false, Post(RegisteredMessage::CreateCustom, 0, 0x20009),
            Refused(Privilege::StartCustomDisplays) },
        { kFilterNode, 1, false, Post(RegisteredMessage::ApplyFilter, 0, 0x20001),
            Post(RegisteredMessage::ApplyFilter, 0, 0x20001) },
        { kFilterNode, kRemoveIndex, false, Post(RegisteredMessage::ApplyFilter, 1, 0),
            Post(RegisteredMessage::ApplyFilter, 1, 0) },
        { kReportNode, 2, false, Post(RegisteredMessage::CreateReport, 0, 0x20002),
            Refused(Privilege::GenerateReports) },
        { kTaskNode, 2, false, Post(RegisteredMessage::RunScript, 0, 0x20002), Refused(Privilege::RunTasks) },
        { kAlarmNode, 0, false, Post(RegisteredMessage::ApplyAlarm, 0, 0x20000),
            Post(RegisteredMessage::ApplyAlarm, 0, 0x20000) },
        { kAlarmNode, kRemoveIndex, false, Post(RegisteredMessage::ApplyAlarm, 1, 0),
            Post(RegisteredMessage::ApplyAlarm, 1, 0) },
        { kTelnetClientNode, 1, false, Post(RegisteredMessage::CreateTelnet, 0, 0x20001),
            Refused(Privilege::StartTelnetClients) },
        { kRemoteDesktopNode, 1, false, Post(RegisteredMessage::CreateVNC, 0, 0x20001),
            Refused(Privilege::StartRemoteDesktops) },
        { kDosCommandNode, 1, false, Post(RegisteredMessage::CreateDOS, 0, 0x20001),
            Refused(Privilege::StartDosCommands) },
        // "Edit" and "Help" go to the pane, rights or not.
        { kTaskNode, kEditIndex, false, Post(RegisteredMessage::Manager, 2, kTaskNode, Step::PostToPane),
            Post(RegisteredMessage::Manager, 2, kTaskNode, Step::PostToPane) },
        { kCustomDisplayNode, kHelpIndex, false,
            Post(RegisteredMessage::HelpCustom, 2, kCustomDisplayNode, Step::PostToPane),
            Post(RegisteredMessage::HelpCustom, 2, kCustomDisplayNode, Step::PostToPane) },
        // Kinds without a meaning do nothing.
        { 3, 0, false, Activation {}, Activation {} },
        { 12, 0, false, Activation {}, Activation {} },
    };
    const GivenRights all(true);
    const GivenRights none(false);
    for (const Case& c : cases) {
        // The source is fixed at 2 for the whole table. The two session rows print the same kind
        // and index on failure and differ only in the preview flag, which changes the step but not
        // the message.
        EXPECT_EQ(ActivateItem(all, c.preview, 2, c.kind, c.index), c.allowed) << c.kind << " " << c.index;
        EXPECT_EQ(ActivateItem(none, c.preview, 2, c.kind, c.index), c.denied) << c.kind << " " << c.index;
    }
}

TEST(SelectionActivationTest, GettingStartedCodesOpenTheirGuidesDocumentsAndDisplays)
{
    // The code is not the index of the display it opens: codes 0, 1 and 2 lead to built-in
    // displays 8, 5 and 1. A change to either numbering has to keep this mapping.
    struct Case {
        std::uint16_t code;
        Activation activation;
    };
    const Case cases[] = {
        { 33, Only(Step::OpenGuide, "KOR Installation Guide") },
        { 32, Only(Step::OpenGuide, "KOR User Guide") },
        { 0, Post(RegisteredMessage::CreateDisplay, 0, 8) },
        { 1, Post(RegisteredMessage::CreateDisplay, 0, 5) },
        { 2, Post(RegisteredMessage::CreateDisplay, 0, 1) },
        { 11, Only(Step::OpenDocument, "Nuvo Account Manager.pdf") },
        { 16, Only(Step::OpenDocument, "Vexa SNMP Manager.pdf") },
        { 25, Only(Step::OpenDisplayByTitle, "Lomi: Baseline Definitions") },
        { 6, Only(Step::OpenDisplayByTitle, "Netstat") },
        { 8, Only(Step::OpenDisplayByTitle, "NT Printers, Faxes etc.") },
        { 20, Only(Step::OpenDisplayByTitle, "Network: Interfaces (I/O Load)") },
        { 21, Activation {} },
        { 24, Activation {} },
        { 9, Only(Step::HideGettingStarted) },
        { 10, Only(Step::ShowGettingStarted) },
        { 15, Only(Step::ShowCurrentAlarms) },
    };
    // Code 1 yields the same CreateDisplay message as built-in display 5, which is refused without
    // StartCustomDisplays when its own node is activated. Reached from this page it passes even
    // with no rights.
    const GivenRights none(false);
    for (const Case& c : cases) {
        EXPECT_EQ(GettingStartedActivation(c.code), c.activation) << c.code;
        // The page's codes need no right of their own.
        EXPECT_EQ(ActivateItem(none, false, 0, kGettingStartedNode, c.code), c.activation) << c.code;
    }
}

TEST(SelectionActivationTest, ThePageListsItsGroupsThenTheirEntriesAndEveryLeafCodeActs)
{
    const auto rows = GettingStartedRows();
    // Stops the test on a wrong count, as front() and back() below need a list that is not empty.
    ASSERT_EQ(rows.size(), 34u);
    EXPECT_STREQ(rows.front().text, "Installation Guide");
    EXPECT_STREQ(rows.back().text, "Hide this window");
    std::set<int> groups;
    // A row's parent is the position of another row in the same list, or kRoot at the top level.
    // Inserting or moving a row therefore shifts the parent numbers of others.
    for (const GettingStartedRow& row : rows) {
        if (row.parent != GettingStartedRow::kRoot) {
            groups.insert(row.parent);
            // Has to stop the test before the next line uses the number as an index.
            ASSERT_LT(row.parent, int(rows.size()));
            // The parent must itself be at the top level, which keeps the page two levels deep.
            EXPECT_EQ(rows[std::size_t(row.parent)].parent, GettingStartedRow::kRoot);
            const bool more = QString::fromUtf8(row.text) == QStringLiteral("More Displays...");
            // Checks both directions: a "More Displays..." entry must do nothing, and an entry
            // with another text must do something.
            EXPECT_EQ(GettingStartedActivation(row.code).step == Step::Nothing, more) << row.text;
        }
    }
    // The set drops repeats, so this lists the rows that have children, whatever number of entries
    // each has.
    EXPECT_EQ(groups, (std::set<int> { 5, 6, 7, 8 }));
}

TEST(SelectionActivationTest, AFavouriteNeedsTheRightOfItsType)
{
    // Types 0, 3 and 4 each map to one right. Types 1 and 2 give nullopt, which a caller has to
    // handle before it asks for a privilege.
    EXPECT_EQ(FavouriteRight(0), Privilege::StartCustomDisplays);
    EXPECT_EQ(FavouriteRight(3), Privilege::GenerateReports);
    EXPECT_EQ(FavouriteRight(4), Privilege::RunTasks);
    EXPECT_EQ(FavouriteRight(1), std::nullopt);
    EXPECT_EQ(FavouriteRight(2), std::nullopt);
    EXPECT_EQ(NotAllowedText(),
        QStringLiteral("You are not allowed to perform this operation - access is denied by your profile."));
}

TEST(SelectionActivationTest, EditNodesNeedTheRightToDefineTheirKind)
{
    // These are rights to save or define, separate from the rights to start or run: a session node
    // needs StartSessions to be activated but SaveSessions to be edited.
    struct Case {
        int kind;
        Privilege right;
    };
    const Case cases[] = { { kSessionNode, Privilege::SaveSessions }, { kSavedDisplayNode, Privilege::SaveDisplays },
        { kCustomDisplayNode, Privilege::DefineCustomDisplays }, { kFilterNode, Privilege::DefineFilters },
        { kReportNode, Privilege::DefineReports }, { kTaskNode, Privilege::DefineTasks },
        { kAlarmNode, Privilege::DefineAlarms }, { kTelnetClientNode, Privilege::DefineTelnetClients },
        { kRemoteDesktopNode, Privilege::DefineRemoteDesktops }, { kDosCommandNode, Privilege::DefineDosCommands } };
    // Grants exactly one right. If CanEditKind asked for a different right, or for a second one as
    // well, the check for that kind would fail.
    class OneRight final : public shell::SessionPrivileges {
    public:
        explicit OneRight(Privilege right)
            : m_right(right)
        {
        }
        bool HasPrivilege(Privilege privilege) const override { return privilege == m_right; }

    private:
        Privilege m_right;
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CanEditKind(c.kind, OneRight(c.right))) << c.kind;
        // The counterpart of the line above: without the right the same kind must be refused, so a
        // function that returns true for all kinds cannot pass.
        EXPECT_FALSE(CanEditKind(c.kind, GivenRights(false))) << c.kind;
    }
    // These two kinds cannot be edited even when all rights are granted, so the answer depends on
    // the kind before any privilege matters.
    EXPECT_FALSE(CanEditKind(kBuiltInDisplayNode, GivenRights(true)));
    EXPECT_FALSE(CanEditKind(kGettingStartedNode, GivenRights(true)));
}

} // namespace selection_activation_test
} // namespace tw::selection
