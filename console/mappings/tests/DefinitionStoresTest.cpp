// One suite over every definition store, against the real authorization
// server: what the list base promises for every kind. The per-kind tests
// keep their field rows and mends.

#include "console/agents/AgentDefinitions.h"
#include "console/agents/ProxyServers.h"
#include "console/agents/tests/AgentListsFixture.h"

#include "console/access/AccessProfileEditor.h"
#include "console/access/AccessProfiles.h"
#include "console/access/AccountTokenEditor.h"
#include "console/access/AccountTokens.h"
#include "console/access/UserAccountEditor.h"
#include "console/access/UserAccounts.h"
#include "console/core/tests/RecordedEvents.h"
#include "console/customdisplay/CusDspList.h"
#include "console/customdisplay/CustomDisplayWizard.h"
#include "console/definitions/IncludeFileEditor.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IntegrationClassEditor.h"
#include "console/definitions/IntegrationClasses.h"
#include "console/definitions/LibraryList.h"
#include "console/definitions/RecordEditor.h"
#include "console/scripts/IncludeResolver.h"
#include "console/tools/DosCommandList.h"
#include "console/tools/RemoteDesktopList.h"
#include "console/tools/TelnetDefList.h"
#include "console/tools/TemplateList.h"
#include "console/tools/tests/SealedValues.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_stores_test {

using connections::testing::AgentListsFixture;

// What the stores are built from: the fixture's services and session.
struct StoreParts {
    // Only references are kept here, so a StoreParts must not outlive the fixture it was bound to.
    // The fixture fills it as an aggregate, which means that the order of the members is the order
    // of the initializer list in m_parts.
    CDefinitionServices& services;
    connections::CAuthSvrClient& client;
    access::CSessionAccount& session;
    connections::CProxyServers& proxies;
    settings::CSettingsStore& settings;
    const scripts::CIncludeResolver& includes;
    // Where the user accounts audit their changes.
    tools::EventLogSink& audit;
};

// An editor of the kind's interface that answers OK with `result`.
template <class Interface, class Record> class ScriptedEditor : public Interface {
public:
    explicit ScriptedEditor(Record result)
        : m_result(std::move(result))
    {
    }

protected:
    // Replaces the whole record, so whatever the store handed to the editor is dropped and only
    // the scripted values go back. The true result stands for a user who pressed OK.
    bool Answer(Record& record)
    {
        // Copied rather than moved, so one editor can give the same answer more than once.
        record = m_result;
        return true;
    }

private:
    Record m_result;
};

// Covers the kinds whose editor is the generic RecordEditor. The base class depends on the
// template parameter, so Answer has to be called through this-> to be found; the editors below
// have a fixed base and can call it plainly.
template <class Record> class ScriptedRecordEditor final : public ScriptedEditor<RecordEditor<Record>, Record> {
public:
    using ScriptedEditor<RecordEditor<Record>, Record>::ScriptedEditor;
    bool Run(Record& record, bool, const QStringList&, const QStringList&) override { return this->Answer(record); }
};
class ScriptedIncludeFileEditor final : public ScriptedEditor<IncludeFileEditor, CIncludeFile> {
public:
    using ScriptedEditor::ScriptedEditor;
    bool Run(CIncludeFile& file, bool, const QStringList&) override { return Answer(file); }
};
class ScriptedIntegrationClassEditor final : public ScriptedEditor<IntegrationClassEditor, CIntegrationClass> {
public:
    using ScriptedEditor::ScriptedEditor;
    bool Run(CIntegrationClass& integrationClass, bool, const QStringList&) override
    {
        return Answer(integrationClass);
    }
};
class ScriptedDisplayWizard final
    : public ScriptedEditor<customdisplay::CustomDisplayWizard, customdisplay::CCusDspDef> {
public:
    using ScriptedEditor::ScriptedEditor;
    bool Run(customdisplay::CCusDspDef& display, bool, const QStringList&) override { return Answer(display); }
};
class ScriptedTokenEditor final : public ScriptedEditor<access::AccountTokenEditor, access::CAccountToken> {
public:
    using ScriptedEditor::ScriptedEditor;
    bool Run(access::CAccountToken& token, bool) override { return Answer(token); }
};
class ScriptedAccountEditor final : public ScriptedEditor<access::UserAccountEditor, access::CUserAccount> {
public:
    using ScriptedEditor::ScriptedEditor;
    // The account passed in is const, so the outcome travels back through answers: the scripted
    // account replaces answers.account, and the password is set beside it because it is not part
    // of the scripted record.
    bool Run(const access::CUserAccount&, bool, const QStringList&, access::UserAccessAnswers& answers) override
    {
        answers.password = QStringLiteral("n3w");
        return Answer(answers.account);
    }
};
class ScriptedProfileEditor final : public ScriptedEditor<access::AccessProfileEditor, access::CAccessProfile> {
public:
    using ScriptedEditor::ScriptedEditor;
    bool Run(access::CAccessProfile& profile, bool, const QStringList&) override { return Answer(profile); }
    // Declines and leaves both arguments untouched. The suite scripts only Run, through New and
    // Edit.
    bool RunMaster(access::CAccessProfile&, bool&) override { return false; }
};

// What the suite needs of each kind: how its store is built, two entries
// to fill it with, its golden file, and its editor when the suite scripts one.
template <class Store> struct Kind;

// The primary template is only declared, so a store without a specialization fails to compile
// instead of running half configured. Fill must go on producing exactly what the golden file
// holds: changing a value or the order of the two entries here means changing that file too.
template <> struct Kind<tools::CTelnetDefList> {
    static constexpr const char* kGolden = "Telnet Clients.txt";
    // Entry sets a password, which is stored sealed and differs from save to save. The flag makes
    // Stored cut the sealed values before comparing; with false, the golden comparison could not
    // hold.
    static constexpr bool kSecrets = true;
    static std::unique_ptr<tools::CTelnetDefList> Make(const StoreParts& t)
    {
        return std::make_unique<tools::CTelnetDefList>(t.services);
    }
    // Used twice: Fill stores two of these under different titles, and the editor test uses one as
    // the scripted answer. Everything but the title is the same, so a difference between two
    // entries can only come from the title.
    static tools::CTelnetDef Entry(const QString& title)
    {
        tools::CTelnetDef d;
        d.SetTitle(title);
        // The literal holds one backslash, so the folder text is Unix\Hosts and the golden file
        // covers a nested folder.
        d.SetFolder(QStringLiteral("Unix\\Hosts"));
        d.SetAddress(QStringLiteral("host.example"));
        d.SetPort(23);
        d.SetPassword(QStringLiteral("s3cret"));
        d.AddAccessControl(QStringLiteral("+ann"));
        return d;
    }
    static void Fill(tools::CTelnetDefList& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedRecordEditor<tools::CTelnetDef>;
};

template <> struct Kind<tools::CRemoteDesktopList> {
    static constexpr const char* kGolden = "Remote Desktops.txt";
    static constexpr bool kSecrets = true;
    static std::unique_ptr<tools::CRemoteDesktopList> Make(const StoreParts& t)
    {
        return std::make_unique<tools::CRemoteDesktopList>(t.services);
    }
    static tools::CRemoteDesktopDef Entry(const QString& title)
    {
        tools::CRemoteDesktopDef d;
        d.SetTitle(title);
        d.SetFolder(QStringLiteral("Desktops"));
        d.SetAddress(QStringLiteral("desk.example:1"));
        d.SetPassword(QStringLiteral("hunter2"));
        d.AddAccessEntry(QStringLiteral("+ann"));
        return d;
    }
    static void Fill(tools::CRemoteDesktopList& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedRecordEditor<tools::CRemoteDesktopDef>;
};

template <> struct Kind<tools::CDosCommandList> {
    static constexpr const char* kGolden = "DOS Commands.txt";
    // No field set by Entry is sealed, so the stored file is compared with the golden one byte for
    // byte, with nothing cut.
    static constexpr bool kSecrets = false;
    static std::unique_ptr<tools::CDosCommandList> Make(const StoreParts& t)
    {
        return std::make_unique<tools::CDosCommandList>(t.services);
    }
    static tools::CDosCommandDef Entry(const QString& title)
    {
        tools::CDosCommandDef d;
        d.SetTitle(title);
        d.SetFolder(QStringLiteral("Commands"));
        d.SetApplication(QStringLiteral("cmd.exe"));
        d.AddAccessEntry(QStringLiteral("+ann"));
        return d;
    }
    static void Fill(tools::CDosCommandList& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedRecordEditor<tools::CDosCommandDef>;
};

template <> struct Kind<tools::CTemplateList> {
    static constexpr const char* kGolden = "Templates.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<tools::CTemplateList> Make(const StoreParts& t)
    {
        return std::make_unique<tools::CTemplateList>(t.services);
    }
    // Alpha carries a field and a second text while Beta has neither, so the golden file covers
    // both a filled and a bare template. There is no Entry function: with Editor set to void, the
    // editor test never asks for one.
    static void Fill(tools::CTemplateList& store)
    {
        tools::CTemplateDef alpha(QStringLiteral("Alpha"), QStringLiteral("First"), QStringLiteral("Forms"));
        alpha.AddField(QStringLiteral("F1"), QStringLiteral("1"), QStringLiteral("Name"), QStringLiteral("text"),
            QStringLiteral("ann"));
        store.Add(alpha);
        store.Add(tools::CTemplateDef(QStringLiteral("Beta"), QString(), QStringLiteral("Forms")));
    }
    using Editor = void;
};

template <> struct Kind<CLibraryList> {
    static constexpr const char* kGolden = "Libraries.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<CLibraryList> Make(const StoreParts& t)
    {
        return std::make_unique<CLibraryList>(t.services);
    }
    // This list is filled from bare titles, not from records, and the titles are given with their
    // "{Library} " prefix.
    static void Fill(CLibraryList& store)
    {
        store.Add(QStringLiteral("{Library} Alpha"));
        store.Add(QStringLiteral("{Library} Beta"));
    }
    using Editor = void;
};

template <> struct Kind<CIncludeFiles> {
    static constexpr const char* kGolden = "File Definitions.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<CIncludeFiles> Make(const StoreParts& t)
    {
        return std::make_unique<CIncludeFiles>(t.services);
    }
    static CIncludeFile Entry(const QString& title)
    {
        CIncludeFile file;
        file.SetTitle(title);
        file.AddLine(QStringLiteral("echo ") + title);
        // The empty second line is deliberate test data: a blank line inside a file definition has
        // to survive saving and loading. For Alpha the lines are "echo Alpha" and then an empty
        // one.
        file.AddLine(QString());
        file.AddAccess(QStringLiteral("+ann"));
        return file;
    }
    static void Fill(CIncludeFiles& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedIncludeFileEditor;
};

template <> struct Kind<CIntegrationClasses> {
    static constexpr const char* kGolden = "Integration Classes.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<CIntegrationClasses> Make(const StoreParts& t)
    {
        return std::make_unique<CIntegrationClasses>(t.services);
    }
    static CIntegrationClass Entry(const QString& title)
    {
        CIntegrationClass integrationClass;
        integrationClass.SetName(title);
        // The comment and access lists are filled through the lists that the getters hand out, so
        // the entry is changed in place.
        integrationClass.GetComment().append(QStringLiteral("About ") + title);
        integrationClass.GetAccess().append(QStringLiteral("+ann"));
        return integrationClass;
    }
    static void Fill(CIntegrationClasses& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedIntegrationClassEditor;
};

template <> struct Kind<customdisplay::CCusDspList> {
    static constexpr const char* kGolden = "Custom Displays.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<customdisplay::CCusDspList> Make(const StoreParts& t)
    {
        // Besides the services, this store takes the include resolver, which the fixture builds
        // over its own CIncludeFiles object.
        return std::make_unique<customdisplay::CCusDspList>(t.services, t.includes);
    }
    static customdisplay::CCusDspDef Entry(const QString& title)
    {
        customdisplay::CCusDspDef display;
        display.SetTitle(title);
        display.SetFolder(QStringLiteral("Displays"));
        display.SetAccess({ QStringLiteral("+ann") });
        return display;
    }
    static void Fill(customdisplay::CCusDspList& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedDisplayWizard;
};

template <> struct Kind<access::CAccountTokens> {
    static constexpr const char* kGolden = "User Tokens.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<access::CAccountTokens> Make(const StoreParts& t)
    {
        return std::make_unique<access::CAccountTokens>(t.services);
    }
    static access::CAccountToken Entry(const QString& title)
    {
        access::CAccountToken token;
        token.SetTitle(title);
        // The identifier is derived from the title, "ALPHA" for "Alpha", so two entries with
        // different titles also get different identifiers.
        token.SetId(title.toUpper());
        return token;
    }
    static void Fill(access::CAccountTokens& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedTokenEditor;
};

template <> struct Kind<access::CAccessProfiles> {
    static constexpr const char* kGolden = "User Profiles.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<access::CAccessProfiles> Make(const StoreParts& t)
    {
        return std::make_unique<access::CAccessProfiles>(t.services);
    }
    static access::CAccessProfile Entry(const QString& title)
    {
        access::CAccessProfile profile;
        // Both profiles get the same text of 101 '1' characters, so they differ in their title
        // only.
        profile.Set(title, QString(101, QLatin1Char('1')));
        return profile;
    }
    static void Fill(access::CAccessProfiles& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedProfileEditor;
};

template <> struct Kind<access::CUserAccounts> {
    static constexpr const char* kGolden = "User Accounts.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<access::CUserAccounts> Make(const StoreParts& t)
    {
        // The audit sink goes in as a pointer to the fixture's recorder, which therefore has to
        // live longer than the store.
        return std::make_unique<access::CUserAccounts>(t.services, &t.audit);
    }
    static access::CUserAccount Entry(const QString& name)
    {
        access::CUserAccount account;
        account.SetUserName(name);
        account.SetProfile(QStringLiteral("Operators"));
        return account;
    }
    static void Fill(access::CUserAccounts& store)
    {
        store.Add(Entry(QStringLiteral("Alpha")));
        store.Add(Entry(QStringLiteral("Beta")));
    }
    using Editor = ScriptedAccountEditor;
};

template <> struct Kind<connections::CProxyServers> {
    static constexpr const char* kGolden = "Proxy Server Definitions.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<connections::CProxyServers> Make(const StoreParts& t)
    {
        return std::make_unique<connections::CProxyServers>(t.services, t.client, t.session);
    }
    // Beta names Alpha in its fourth field while Alpha leaves that field empty, so the golden file
    // covers an entry that refers to another as well as one that stands alone. Alpha is added
    // first, so the name Beta refers to is already in the list.
    static void Fill(connections::CProxyServers& store)
    {
        store.AddFields(QStringLiteral("Alpha"), QStringLiteral("proxy.example"), QStringLiteral("4000"), QString(),
            QStringLiteral("First"));
        store.AddFields(QStringLiteral("Beta"), QStringLiteral("proxy2.example"), QStringLiteral("4001"),
            QStringLiteral("Alpha"), QString());
    }
    using Editor = void;
};

template <> struct Kind<connections::CAgentDefinitions> {
    static constexpr const char* kGolden = "Server Definitions.txt";
    static constexpr bool kSecrets = false;
    static std::unique_ptr<connections::CAgentDefinitions> Make(const StoreParts& t)
    {
        return std::make_unique<connections::CAgentDefinitions>(t.services, t.client, t.session, t.proxies, t.settings);
    }
    // Fills in one entry of each sort this store holds: Alpha is an agent, and Beta is a group
    // with Alpha as its member. Both have to come back from the file for the counts to agree after
    // loading.
    static void Fill(connections::CAgentDefinitions& store)
    {
        store.AddAgentFields(QStringLiteral("Alpha"), QStringLiteral("a.example"), QStringLiteral("3000"), QString(),
            QStringLiteral("First"), { QStringLiteral("X=1") }, true, true, 2);
        store.AddGroupFields(QStringLiteral("Beta"), { QStringLiteral("Alpha") }, true);
    }
    using Editor = void;
};

// The agent lists are read whole or not at all: a failed read empties them,
// so that an unread list is never saved over the stored one.
template <class Store>
constexpr bool kReadWhole
    = std::is_same_v<Store, connections::CAgentDefinitions> || std::is_same_v<Store, connections::CProxyServers>;

// Each test gets a new fixture and so a new, empty store of its kind. Tests reach the members
// through this-> because the base class is a dependent type, and they reach the kind's own
// functions through Traits.
template <class Store> class DefinitionStoresTest : public AgentListsFixture {
protected:
    using Traits = Kind<Store>;

    void SetUp() override
    {
        // The base class is set up first, since the store is built on its services.
        AgentListsFixture::SetUp();
        m_store = Traits::Make(m_parts);
    }

    // Asks the services for the name that belongs to the store's kind, so the tests look at the
    // file the store itself uses and hold no file names of their own.
    QString FileName() const { return m_services.Files().GetFileName(m_store->Info().kind); }
    // The stored file, its sealed values cut to their markers for the kinds
    // that hold secrets (every seal draws a new nonce).
    QByteArray Stored()
    {
        const QByteArray file = ReadAreaFile(m_store->Area(), FileName());
        return Traits::kSecrets ? tools::test::WithoutSealedValues(file) : file;
    }
    // Gives an empty array when the file can't be opened. A caller has to check for that before
    // comparing, or a missing golden file would show up only as a puzzling mismatch, or even match
    // an empty stored file.
    static QByteArray Golden()
    {
        QFile file(QStringLiteral(TW_MAPPINGS_TEST_DATA "/stores/") + QString::fromLatin1(Traits::kGolden));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Puts a folder where the kind's file would be: reads and writes fail.
    void BlockFile()
    {
        const QString path = AreaFile(m_store->Area(), FileName());
        // A folder can't be created where a file of that name exists, so the file goes first. The
        // result is ignored because there may be no such file yet.
        QFile::remove(path);
        // A failed ASSERT leaves only this helper, which is why it returns void. The calling test
        // records the failure and carries on.
        ASSERT_TRUE(QDir().mkpath(path));
    }
    // Reads the titles through DescribeEntries rather than GetTitles, because GetTitles may give
    // nothing for some kinds while the tests still need to see what the store holds.
    QStringList Titles() const
    {
        QList<EntryFacts> facts;
        m_store->DescribeEntries(facts);
        QStringList titles;
        for (const EntryFacts& fact : facts)
            titles.append(fact.title);
        return titles;
    }

    // The order of these members matters. The resolver is built over m_includeFiles, and m_parts
    // then binds references to the resolver and the recorder, so both must be declared above it.
    CIncludeFiles m_includeFiles { m_services };
    scripts::CIncludeResolver m_includes { m_includeFiles };
    tools::test::RecordedEvents m_audit;
    // This runs while the fixture is being constructed, before SetUp, and dereferences m_client.
    // The base class must therefore have set m_client by the end of its constructor; doing so in
    // its SetUp would be too late.
    StoreParts m_parts { m_services, *m_client, m_session, m_proxies, m_settings, m_includes, m_audit };
    // Declared last, so it is destroyed first, while everything it was built from still exists.
    std::unique_ptr<Store> m_store;
};

using Stores
    = ::testing::Types<tools::CTelnetDefList, tools::CRemoteDesktopList, tools::CDosCommandList, tools::CTemplateList,
        CLibraryList, CIncludeFiles, CIntegrationClasses, customdisplay::CCusDspList, access::CAccountTokens,
        access::CAccessProfiles, access::CUserAccounts, connections::CProxyServers, connections::CAgentDefinitions>;
// Instantiates every TYPED_TEST below once for each type in Stores. A new store needs both an
// entry in that list and a Kind specialization.
TYPED_TEST_SUITE(DefinitionStoresTest, Stores);

// Saves, compares, loads into a second store and saves again. The first comparison pins the file
// format; the second shows that loading lost or changed nothing that is written out. For the kinds
// with secrets, both comparisons cover everything except the sealed values.
TYPED_TEST(DefinitionStoresTest, SavesTheGoldenFileAndLoadsItBackByteExact)
{
    TestFixture::Traits::Fill(*this->m_store);
    QString error;
    ASSERT_TRUE(this->m_store->Save(error)) << error.toStdString();
    const QByteArray golden = this->Golden();
    // Golden gives an empty array for an unreadable file, so stop here rather than compare with
    // nothing.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(this->Stored(), golden);

    // A fresh store over the same services: what it holds after Load can only have come from the
    // file, not from the entries filled in above.
    auto read = TestFixture::Traits::Make(this->m_parts);
    ASSERT_TRUE(read->Load(nullptr, error)) << error.toStdString();
    EXPECT_TRUE(read->IsValid());
    EXPECT_EQ(read->GetCount(), this->m_store->GetCount());
    ASSERT_TRUE(read->Save(error)) << error.toStdString();
    EXPECT_EQ(this->Stored(), golden);
}

// A file that does not exist counts as an empty list, not as an error: Load gives true and drops
// the entries that were in memory.
TYPED_TEST(DefinitionStoresTest, AMissingFileLoadsEmpty)
{
    TestFixture::Traits::Fill(*this->m_store);
    // Fill changes memory only. The removal makes sure no file is there, whatever the fixture may
    // have put in place.
    QFile::remove(this->AreaFile(this->m_store->Area(), this->FileName()));
    QString error;
    EXPECT_TRUE(this->m_store->Load(nullptr, error)) << error.toStdString();
    EXPECT_EQ(this->m_store->GetCount(), 0);
    EXPECT_TRUE(this->Titles().isEmpty());
}

// Unlike a missing file, one that exists but can't be read is an error, and Load has to say so in
// both its result and the error text.
TYPED_TEST(DefinitionStoresTest, AFailedReadLeavesTheEntriesAsTheyWere)
{
    TestFixture::Traits::Fill(*this->m_store);
    // Taken before Load, as the kinds that are not read whole must still describe the same titles
    // in the same order afterwards.
    const QStringList before = this->Titles();
    this->BlockFile();
    QString error;
    EXPECT_FALSE(this->m_store->Load(nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    // The expectation depends on the kind: agents and proxies must end up empty, while the other
    // stores keep Alpha and Beta.
    if constexpr (kReadWhole<TypeParam>) {
        EXPECT_TRUE(this->Titles().isEmpty());
    } else {
        EXPECT_EQ(this->Titles(), before);
    }
}

TYPED_TEST(DefinitionStoresTest, AFailedWriteGivesFalseAndOneErrorEntry)
{
    TestFixture::Traits::Fill(*this->m_store);
    this->BlockFile();
    QString error;
    EXPECT_FALSE(this->m_store->Save(error));
    EXPECT_FALSE(error.isEmpty());
    // Exactly one entry is expected, so a failure logged both by the store and by a layer beneath
    // it under the same title would be caught here.
    EXPECT_EQ(this->m_log->WithTitle(QStringLiteral("Error saving %1...").arg(this->m_store->Contents())).size(), 1u);
}

TYPED_TEST(DefinitionStoresTest, AnUnknownTitleIsNotThere)
{
    TestFixture::Traits::Fill(*this->m_store);
    EXPECT_FALSE(this->m_store->TitleExists(QStringLiteral("No such entry")));
    EXPECT_FALSE(this->m_store->Edit(QStringLiteral("No such entry")));
    // Describing must give one row per counted entry, so asking for an unknown title may neither
    // add nor hide one.
    EXPECT_EQ(this->Titles().size(), this->m_store->GetCount());
}

// Every described title exists, in its kind's comparison, except in the
// kinds whose list answers no title (libraries, proxies, agents, templates).
TYPED_TEST(DefinitionStoresTest, ADescribedTitleExistsUnlessTheKindAnswersNone)
{
    TestFixture::Traits::Fill(*this->m_store);
    // For a kind with TitleMatch::Never the expected answer is false even for the titles it has
    // just described; for the others it is true.
    const bool answers = this->m_store->Info().titles != TitleMatch::Never;
    for (const QString& title : this->Titles())
        EXPECT_EQ(this->m_store->TitleExists(title), answers) << title.toStdString();
}

// Nothing is registered in the editor registry here, so New and Edit must fail, leave the list
// alone and, where the kind names an editor, log that none is available.
TYPED_TEST(DefinitionStoresTest, NewAndEditWithoutAnEditorGiveFalse)
{
    TestFixture::Traits::Fill(*this->m_store);
    QStringList titles;
    this->m_store->GetTitles(titles);
    const int count = this->m_store->GetCount();
    EXPECT_FALSE(this->m_store->New());
    // Some kinds may list no titles, and front() on an empty list is not allowed. Edit is then
    // skipped, which the number of log lines expected below takes into account.
    if (!titles.isEmpty()) {
        EXPECT_FALSE(this->m_store->Edit(titles.front()));
    }
    EXPECT_EQ(this->m_store->GetCount(), count);
    const char* editorName = this->m_store->Info().editorName;
    // A null editorName marks a kind that has no editor at all, so no message is expected from it.
    if (editorName != nullptr) {
        const QString line = QStringLiteral("No %1 editor is available.").arg(QString::fromLatin1(editorName));
        int found = 0;
        for (const CLogEntry* entry : this->m_log->WithTitle(this->m_store->Contents()))
            found += entry->GetLines().contains(line) ? 1 : 0;
        // New logs the line once and Edit once more, which makes two; when there was no title to
        // edit, only the one from New remains.
        EXPECT_EQ(found, titles.isEmpty() ? 1 : 2) << line.toStdString();
    }
}

// Runs New and then Edit with scripted answers. Fill leaves two entries, New brings Gamma and
// makes three, and editing Alpha with an answer titled Delta must replace it, so the count stays
// at three and Alpha is gone.
TYPED_TEST(DefinitionStoresTest, NewAndEditStoreWhatTheEditorReturned)
{
    using Traits = typename TestFixture::Traits;
    // Has to be if constexpr: the other branch uses Traits::Entry and constructs an Editor, which
    // would not compile for the kinds that have no editor.
    if constexpr (std::is_void_v<typename Traits::Editor>) {
        // Only the kinds that have no editor at all go without one here.
        EXPECT_EQ(this->m_store->Info().editorName, nullptr);
    } else {
        Traits::Fill(*this->m_store);
        const std::uint32_t kind = this->m_store->Info().kind;
        typename Traits::Editor creator(Traits::Entry(QStringLiteral("Gamma")));
        this->m_fixed.Editors().add(kind, creator);
        EXPECT_TRUE(this->m_store->New());
        EXPECT_EQ(this->m_store->GetCount(), 3);
        EXPECT_TRUE(this->m_store->TitleExists(QStringLiteral("Gamma")));
        // Clears the kind's place in the registry so that the next editor can be registered for
        // it.
        this->m_fixed.Editors().remove(kind);

        typename Traits::Editor renamer(Traits::Entry(QStringLiteral("Delta")));
        this->m_fixed.Editors().add(kind, renamer);
        EXPECT_TRUE(this->m_store->Edit(QStringLiteral("Alpha")));
        EXPECT_EQ(this->m_store->GetCount(), 3);
        EXPECT_TRUE(this->m_store->TitleExists(QStringLiteral("Delta")));
        EXPECT_FALSE(this->m_store->TitleExists(QStringLiteral("Alpha")));
        // Unregistered before renamer goes out of scope, since the registry belongs to the fixture
        // and outlives this block.
        this->m_fixed.Editors().remove(kind);
    }
}

} // namespace definition_stores_test
} // namespace tw::definitions
