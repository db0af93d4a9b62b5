/*
 * Drives the Master Profile menu command end to end against the definition server fixture, with a
 * scripted dialog in place of the editor and recorded message boxes in place of real ones. The
 * fixture stores four accounts with matching profiles. A test then logs one on, prepares the
 * dialog's reply, and starts the command either through the router, which applies the enabled
 * check, or by calling Run directly, which skips it. Results are read from three places: the
 * session's effective privileges, the master loaded afresh from the server, and the raw bytes of
 * its file.
 */
#include "console/access/ui/MasterProfileCommand.h"
#include "console/access/AccessProfileEditor.h"
#include "console/access/AccessProfiles.h"
#include "console/access/MasterProfile.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/frame/CommandRouter.h"
#include "testing/FipsOnlyDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace tw::access {
namespace master_profile_command_test {

using Outcome = shell::CommandRouter::Outcome;

// Starts from a string of kPrivilegeCount '0' characters, so every privilege is off, then switches
// on the listed ones. Granted(title, { 2, 3 }) holds 2 and 3 alone, and an empty list grants
// nothing.
CAccessProfile Granted(const QString& title, std::initializer_list<int> numbers)
{
    CAccessProfile profile;
    profile.Set(title, QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
    for (const int number : numbers)
        profile.SetPrivilege(number, true);
    return profile;
}

// Plays the "User Profiles" dialog in master mode: records what it was
// shown and answers OK with the prepared master, or with the master shown
// granting one privilege more, or Cancel.
class ScriptedMasterDialog final : public AccessProfileEditor {
public:
    // Answers Cancel, so an edit can come back through RunMaster alone.
    bool Run(CAccessProfile&, bool, const QStringList&) override { return false; }
    bool RunMaster(CAccessProfile& master, bool& enabled) override
    {
        ++runs;
        // Must be noted before the answer is applied, because enabled is also the output and may
        // be overwritten below.
        seenEnabled = enabled;
        // Runs after the command has handed over the master and before it gets the answer back, so
        // a test can change the server's files between those two moments.
        if (whileShown)
            whileShown();
        // Takes precedence over answer and leaves enabled as it came in. A master shown with { 1,
        // 2 } and grantShown = 3 goes back as { 1, 2, 3 }, which reveals what the dialog was
        // opened on.
        if (grantShown) {
            master.SetPrivilege(*grantShown, true);
            return true;
        }
        // With nothing prepared this is Cancel: both references stay untouched.
        if (!answer)
            return false;
        master = *answer;
        enabled = answerEnabled;
        return true;
    }
    std::optional<CAccessProfile> answer;
    std::optional<int> grantShown;
    std::function<void()> whileShown;
    // Used only together with answer.
    bool answerEnabled = true;
    int runs = 0;
    bool seenEnabled = false;
};

class MasterProfileCommandTest : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        CUserAccounts accounts(m_services);
        for (const char* user : { "System", "admin", "operator", "root" }) {
            CUserAccount account;
            account.SetUserName(QString::fromLatin1(user));
            // The profile name equals the user name and must match a title added below, as that is
            // what ties the account to its privileges.
            account.SetProfile(QString::fromLatin1(user));
            accounts.Add(account);
        }
        CAccessProfiles profiles(m_services);
        profiles.Add(Granted(QStringLiteral("System"), { 1, 2, 3 }));
        profiles.Add(Granted(QStringLiteral("admin"), { 0, 2 }));
        profiles.Add(Granted(QStringLiteral("operator"), { 2 }));
        profiles.Add(Granted(QStringLiteral("root"), { 0 }));
        QString error;
        // Profiles are saved only if the accounts were, so error belongs to the save that failed.
        // A failure here also keeps the test body from running.
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
        // The command is never given m_dialog directly; it is registered here as the editor for
        // user profiles.
        m_fixed.Editors().add(definitions::kUserProfiles, m_dialog);
        m_command.Connect(m_frameCommands);
    }

    // Can be called repeatedly to switch users on the same session. The name has to be set before
    // the account and its profile are loaded.
    void LogOn(const char* user)
    {
        m_session.SetUserName(QString::fromLatin1(user));
        ASSERT_TRUE(m_session.LoadAccount(false));
        ASSERT_TRUE(m_session.LoadSessionProfile());
    }
    // The menu item's state after an update pass of the frame.
    bool ShownEnabled()
    {
        QAction* item = m_router.Bars().Action(MasterProfileCommand::kCommand);
        // The update pass must come before the state is read, or the item would still show the
        // previous user's state.
        m_router.UpdateCommandUI();
        return item->isEnabled();
    }

    tw::test::RecordedBoxes m_boxes;
    // Members are built in declaration order, before SetUp runs: m_client must already exist here,
    // and the router and command below take references to members declared above them.
    CSessionAccount m_session { m_services, *m_client, m_boxes };
    ScriptedMasterDialog m_dialog;
    QWidget m_frame;
    ui::CommandMap m_frameCommands { &m_frame };
    shell::CommandPrivileges m_privileges;
    shell::CommandRouter m_router { &m_frame, m_frameCommands, [] { return nullptr; }, m_privileges, m_session };
    MasterProfileCommand m_command { m_services, m_session, m_boxes };
};

TEST_F(MasterProfileCommandTest, TheItemFollowsThePrivilegeOrTheExactSystemName)
{
    struct Case {
        const char* user;
        bool enabled;
    };
    // "root" holds Manage User Access Control; "System" holds none of it.
    const Case cases[] = { { "System", true }, { "admin", true }, { "operator", false }, { "root", true } };
    for (const Case& c : cases) {
        LogOn(c.user);
        EXPECT_EQ(ShownEnabled(), c.enabled) << c.user;
    }
    LogOn("operator");
    // The loop ended with "root", hence the new log-on. The router has to refuse by itself,
    // without the dialog opening.
    EXPECT_EQ(m_router.Execute(MasterProfileCommand::kCommand), Outcome::Disabled);
    EXPECT_EQ(m_dialog.runs, 0);
}

TEST_F(MasterProfileCommandTest, OnlyTheSystemAccountMayEditIt)
{
    LogOn("admin");
    // Privilege 0 enables the item for admin, so the router does call the command and reports Ran.
    // The refusal comes from the command itself, as a box.
    EXPECT_EQ(m_router.Execute(MasterProfileCommand::kCommand), Outcome::Ran);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList {
            QStringLiteral("error:Master Profile|Only the KOR 'System' account can modify the Master Profile") });
    EXPECT_EQ(m_dialog.runs, 0);
}

TEST_F(MasterProfileCommandTest, SystemSavesTheMasterAndItCapsTheSessionAtOnce)
{
    LogOn("System");
    // System's own profile is { 1, 2, 3 }; capped by { 2, 3 } it keeps 2 and 3 and loses 1.
    m_dialog.answer = Granted(QStringLiteral("Master Profile"), { 2, 3 });
    EXPECT_EQ(m_router.Execute(MasterProfileCommand::kCommand), Outcome::Ran);
    EXPECT_EQ(m_dialog.runs, 1);
    // No master has been stored yet, so the dialog is shown a disabled one.
    EXPECT_FALSE(m_dialog.seenEnabled);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());

    // A separate object loaded from the server proves the save, independently of the session's
    // copy.
    CMasterProfile stored;
    stored.Load(m_services);
    EXPECT_TRUE(stored.IsEnabled());
    EXPECT_EQ(stored.GetProfile().GetTitle(), QStringLiteral("Master Profile"));
    EXPECT_FALSE(m_session.GetAccessProfile().HasPrivilege(1));
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(2));
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(3));
    EXPECT_TRUE(m_session.GetMasterProfile().IsEnabled());

    // The dialog opens on the master as it stands; Cancel changes nothing.
    m_dialog.answer.reset();
    m_command.Run();
    EXPECT_TRUE(m_dialog.seenEnabled);
    EXPECT_FALSE(m_session.GetAccessProfile().HasPrivilege(1));

    // Disabling it gives the session its own profile back.
    m_dialog.answer = Granted(QStringLiteral("Master Profile"), {});
    // The answer grants nothing, so a cap still in force would remove privilege 1. Its return
    // shows that the flag decides.
    m_dialog.answerEnabled = false;
    m_command.Run();
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(1));
    EXPECT_FALSE(m_session.GetMasterProfile().IsEnabled());
}

TEST_F(MasterProfileCommandTest, AFailedSaveIsShownAndTheSessionKeepsWhatTheServerHolds)
{
    LogOn("System");
    // A folder where the file should be, made while the dialog is open: the
    // server can neither write nor read it.
    m_dialog.whileShown
        = [this] { QDir().mkpath(AreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt"))); };
    m_dialog.answer = Granted(QStringLiteral("Master Profile"), { 2 });
    m_command.Run();
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().front().startsWith(
        QStringLiteral("error:Master Profile|Error saving the master profile\n \n")));
    // Longer than the fixed text, so a reason follows it.
    EXPECT_GT(m_boxes.boxes().front().size(),
        QStringLiteral("error:Master Profile|Error saving the master profile\n \n").size());
    // The refused master { 2 } would have taken privilege 1 away.
    EXPECT_TRUE(m_session.GetAccessProfile().HasPrivilege(1));
    EXPECT_FALSE(m_session.GetMasterProfile().IsEnabled());
}

TEST_F(MasterProfileCommandTest, AMasterThatCouldNotBeReadIsNotWrittenOver)
{
    QString error;
    ASSERT_TRUE(CMasterProfile(true, Granted(QStringLiteral("Master Profile"), { 1, 2 })).Save(m_services, error))
        << error.toStdString();
    const QString file = AreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt"));
    const QString kept = file + QStringLiteral(".kept");
    const QByteArray before = ReadAreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt"));
    // Guards the comparison further down: two failed reads would both be empty and compare equal.
    ASSERT_FALSE(before.isEmpty());
    // A link to its own folder in the file's place: the file is there but
    // cannot be read.
    ASSERT_TRUE(QFile::rename(file, kept));
    ASSERT_TRUE(QFile::link(QStringLiteral("."), file));
    LogOn("System");
    // Had the dialog opened, this would have returned OK with a changed master, and a save would
    // show up in the file.
    m_dialog.grantShown = 3;
    m_command.Run();
    // Puts the file back, unless something was written over the link.
    if (QFileInfo(file).isSymLink()) {
        // Removes the link itself, not the folder it points to. It has to go first, as
        // QFile::rename does not replace an existing file.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(kept, file));
    }
    EXPECT_EQ(ReadAreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt")), before);
    EXPECT_EQ(m_dialog.runs, 0);
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes().front().startsWith(QStringLiteral("error:Master Profile|")));

    // Readable again, the dialog starts from the master as stored, though
    // the session could not read it.
    m_command.Run();
    // The count runs over the whole test, so this is the first time the dialog was shown.
    EXPECT_EQ(m_dialog.runs, 1);
    EXPECT_TRUE(m_dialog.seenEnabled);
    CMasterProfile stored;
    stored.Load(m_services);
    EXPECT_TRUE(stored.IsEnabled());
    // 1 and 2 come from the stored master and 3 from the dialog. Starting from an empty master
    // would have lost the first two.
    for (const int number : { 1, 2, 3 })
        EXPECT_TRUE(stored.GetProfile().HasPrivilege(number)) << number;
}

TEST_F(MasterProfileCommandTest, WithoutMd5TheMasterIsNotOfferedAndTheReasonIsLogged)
{
    QString error;
    ASSERT_TRUE(CMasterProfile(true, Granted(QStringLiteral("Master Profile"), { 1, 2 })).Save(m_services, error))
        << error.toStdString();
    const QByteArray before = ReadAreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt"));
    LogOn("System");
    m_dialog.grantShown = 3;
    {
        // Lives for this block only. The save and the log-on happen before it, so just the
        // command's own run meets the missing MD5.
        const testsupport::FipsOnlyDefaults fipsOnly;
        ASSERT_TRUE(fipsOnly.IsSet());
        m_command.Run();
    }
    EXPECT_EQ(m_dialog.runs, 0);
    EXPECT_EQ(m_boxes.boxes(),
        QStringList {
            QStringLiteral("error:Master Profile|The master profile could not be read: it is left as it is.") });
    EXPECT_EQ(ReadAreaFile(definitions::kSystemArea, QStringLiteral("Master Profiles.txt")), before);
    const auto entries = m_log->WithTitle(QStringLiteral("Account Profiles"));
    // Needed before back(), which is undefined on an empty list. The newest entry is the one
    // examined.
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(entries.back()->GetLines().front().contains(QStringLiteral("MD5 is not available on this system")))
        << entries.back()->GetLines().front().toStdString();
}

} // namespace master_profile_command_test
} // namespace tw::access
