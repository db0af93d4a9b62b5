// The kind table: every kind of it has a store in a mapping, and a kind is
// added by one row of a table (here the test's own, with a sample kind).

#include "console/mappings/DefinitionKinds.h"
#include "console/definitions/DefinitionStore.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/mappings/MappedEntries.h"
#include "console/mappings/Mapping.h"

#include "console/scripts/IncludeResolver.h"
#include "console/scripts/LineValues.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_kinds_test {

// The sample kind: a title, a folder and access lines.
class SampleRecord {
public:
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QStringList& GetAccess() const { return m_access; }
    // Appends, so a record with several access lines keeps them all in file order.
    void AddAccess(const QString& line) { m_access.append(line); }
    // Assigning a new record clears every member, including any added later.
    void Reset() { *this = SampleRecord(); }

private:
    QString m_title;
    QString m_folder;
    QStringList m_access;
};

// A store made of nothing but a field table: number 101 carries the title, 102 the folder and 103
// an access line, and a line with "@" ends each entry.
class SampleList final : public CDefinitionStore<SampleRecord> {
public:
    // Takes a kind number for which the console's table has no row, as the first test checks;
    // otherwise Find could meet two stores of the same kind.
    static constexpr KindInfo kKind { kGsmAddressBook, "Samples", KindArea::User, "@", TitleMatch::Exact,
        FolderOrder::Store, false, true, 0, nullptr };
    // The bit by which the tests save, select and describe this kind. It has to differ from the
    // bits of the console's rows, since the sample row is added to them.
    static constexpr std::uint32_t kMappedSamples = 0x4000;

    explicit SampleList(CDefinitionServices& services)
        : CDefinitionStore(services, kKind,
            FieldTable<SampleRecord>(scripts::LeadingDecimal)
                .Text(101, &SampleRecord::GetTitle, &SampleRecord::SetTitle)
                .Text(102, &SampleRecord::GetFolder, &SampleRecord::SetFolder)
                .Lines(103, &SampleRecord::GetAccess, &SampleRecord::AddAccess))
    {
    }

protected:
    QStringList AccessOf(const SampleRecord& record) const override { return record.GetAccess(); }
};

// Has the form that the last column of a table row expects, so a mapping can build the store
// without knowing its class.
std::unique_ptr<CDefinitionList> makeSamples(const StoreContext& context)
{
    return std::make_unique<SampleList>(context.definitions);
}

// The console's table and the sample kind's one row.
std::vector<DefinitionKindRow> tableWithSamples()
{
    const std::span<const DefinitionKindRow> console = DefinitionKindTable();
    // The console's rows are reached through a read-only span, so they are copied before the
    // sample row is added.
    std::vector<DefinitionKindRow> table(console.begin(), console.end());
    table.push_back({ SampleList::kKind, SampleList::kMappedSamples, "Loading samples...", 0, 0, 14, 0, &makeSamples });
    return table;
}

class DefinitionKindsTest : public test::DefinitionServerFixture {
protected:
    CMapping::Services MappingServices(std::span<const DefinitionKindRow> kinds)
    {
        // The span does not own its rows: a table passed in has to outlive the mapping that uses
        // these services.
        return { m_services, *m_client, [] { return QStringLiteral("ann"); }, m_includes, kinds };
    }

    // Declared ahead of the resolver, which is built from it.
    CIncludeFiles m_ownFiles { m_services };
    scripts::CIncludeResolver m_includes { m_ownFiles };
};

TEST_F(DefinitionKindsTest, EveryKindOfTheTableHasAStoreInAMapping)
{
    CMapping mapping(MappingServices(DefinitionKindTable()));
    // Equal sizes together with the loop below rule out both a row without a store and a store
    // without a row.
    ASSERT_EQ(mapping.Stores().Entries().size(), DefinitionKindTable().size());
    for (const DefinitionKindRow& row : DefinitionKindTable()) {
        CDefinitionList* store = mapping.Stores().Find(row.info.kind);
        // Stops the test here, because the last check of the loop dereferences the pointer.
        ASSERT_NE(store, nullptr) << row.info.contents;
        EXPECT_EQ(mapping.Stores().FindMapped(row.mappedBit), store) << row.info.contents;
        // Compares addresses, not contents: the store has to refer to the row in the table itself,
        // not to a copy.
        EXPECT_EQ(&store->Info(), &row.info) << row.info.contents;
    }
    EXPECT_EQ(mapping.Stores().Find(kGsmAddressBook), nullptr);
}

TEST_F(DefinitionKindsTest, ASampleKindIsSavedLoadedAndListedThroughItsOneRow)
{
    // Declared before both mappings, so the rows are destroyed after them.
    const std::vector<DefinitionKindRow> table = tableWithSamples();
    CMapping writer(MappingServices(table));
    writer.SetUserName(QStringLiteral("ann"));
    // Two entries: the first has a title, a folder and one access line, the second only a title,
    // so missing fields are covered too.
    const QStringList lines { QStringLiteral("101 First"), QStringLiteral("102 Tools"), QStringLiteral("103 +ann"),
        QStringLiteral("@"), QStringLiteral("101 Second"), QStringLiteral("@") };
    QString error;
    SampleList sample(m_services);
    ASSERT_TRUE(sample.ParseLines(nullptr, lines));
    QStringList file;
    // What gets saved is the store's own output, not the lines above, so the test covers parsing,
    // serializing, saving and loading in one round.
    sample.SerializeAll(file);
    ASSERT_TRUE(writer.SaveDefinitions(SampleList::kMappedSamples, file, error)) << error.toStdString();

    // A second mapping with the same user name starts with empty stores, so the entries found in
    // it can only come from the saved file.
    CMapping reader(MappingServices(table));
    reader.SetUserName(QStringLiteral("ann"));
    // The writer is told the kind in the save call; the reader has to have it set before
    // LoadDefinitions.
    reader.SetKinds(SampleList::kMappedSamples);
    reader.LoadDefinitions(nullptr);
    MappedKind kind;
    reader.DescribeKind(SampleList::kMappedSamples, kind);
    EXPECT_TRUE(kind.valid);
    ASSERT_EQ(kind.entries.size(), 2);
    EXPECT_EQ(kind.entries[0].title, QStringLiteral("First"));
    EXPECT_EQ(kind.entries[0].folder, QStringLiteral("Tools"));
    EXPECT_EQ(kind.entries[0].access, QStringList { QStringLiteral("+ann") });
    EXPECT_EQ(kind.entries[1].title, QStringLiteral("Second"));
    EXPECT_EQ(reader.Stores().Find(kGsmAddressBook)->GetCount(), 2);
}

TEST_F(DefinitionKindsTest, DescribeKindListsEveryKindWithAStore)
{
    CMapping mapping(MappingServices(DefinitionKindTable()));
    mapping.SetUserName(QStringLiteral("ann"));
    const QString title = QStringLiteral("Listed");
    tools::CTelnetDef telnet;
    telnet.SetTitle(title);
    // The entries go straight into the stores; nothing is saved or loaded in this test.
    mapping.GetTelnetDefs().Add(telnet);
    tools::CRemoteDesktopDef desktop;
    desktop.SetTitle(title);
    mapping.GetRemoteDesktops().Add(desktop);
    tools::CDosCommandDef command;
    command.SetTitle(title);
    mapping.GetDosCommands().Add(command);
    CIncludeFile file;
    file.SetTitle(title);
    mapping.GetIncludeFiles().Add(file);
    CIntegrationClass integrationClass;
    // Integration classes are given a name instead of a title, and it is expected in the list of
    // titles all the same.
    integrationClass.SetName(title);
    mapping.GetIntegrationClasses().Add(integrationClass);
    customdisplay::CCusDspDef display;
    display.SetTitle(title);
    mapping.GetCustomDisplays().Add(display);
    int listed = 0;
    for (const DefinitionKindRow& row : DefinitionKindTable()) {
        CDefinitionList* store = mapping.Stores().Find(row.info.kind);
        QStringList titles;
        store->GetTitles(titles);
        MappedKind kind;
        mapping.DescribeKind(row.mappedBit, kind);
        QStringList described;
        for (const MappedEntry& entry : kind.entries)
            described.append(entry.title);
        // Order counts as well as content. Kinds that were given no entry compare as two empty
        // lists, which proves little by itself.
        EXPECT_EQ(described, titles) << row.info.contents;
        listed += described.contains(title) ? 1 : 0;
    }
    // One for each of the six stores filled above. Without this count the test would pass even if
    // every list were empty, or if a filled store had no row in the table.
    EXPECT_EQ(listed, 6);
}

} // namespace definition_kinds_test
} // namespace tw::definitions
