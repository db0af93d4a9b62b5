/*
 * Drives the Exchange 5.5 calls against fake libraries that echo their arguments, so the tests see
 * how lists, flags and optional texts cross the C interface. Each test binds one fake, or an empty
 * folder, under the same library name and passes it to the calls. Failures to load come back in
 * the same error fields as the library's own errors.
 */
#include "agentmodule/src/helperlibs/Exchange55Calls.h"

#include <gtest/gtest.h>

#include "agentmodule/src/helperlibs/tests/HelperLibrariesTest.h"
#include "agentmodule/src/loader/BoundLibrary.h"

namespace exchange55_calls_test {

using namespace tw::quenra;
using helperlibs::HelperLibraries;

// QUENRA_Exchange bound as the module binds it, from a fake's folder.
class Exchange55CallsTest : public helperlibs::testing::HelperLibrariesTest {
protected:
    loader::BoundLibrary bound(const char* folder)
    {
        // The folder must be set before the library is looked for. It stays set after the return,
        // so a second call in one test replaces the first folder.
        m_environment.set("TARNWELL_AGENTLIB_PATH", folder);
        return loader::BoundLibrary(m_libraries.loader(), "QUENRA_Exchange.dll", HelperLibraries::kExchange55Entries);
    }
};

TEST_F(Exchange55CallsTest, BatchExportGivesAHashOfRecordsPerRow)
{
    auto library = bound(TW_FAKE_EXCHANGE_COMPLETE);
    const auto exported = helperlibs::ExchangeBatchExport(library, "server", { "a", "b" });
    EXPECT_TRUE(exported.result);
    EXPECT_EQ(exported.count, "3");
    // The fake echoes the names it received, which shows that both reached it.
    EXPECT_EQ(exported.errors, (std::vector<std::string> { "names=a,b", "second" }));
    ASSERT_EQ(exported.records.size(), 2u);
    EXPECT_EQ(exported.records[1].key, "1");
    ASSERT_EQ(exported.records[1].fields.size(), 3u);
    EXPECT_EQ(exported.records[1].fields[1].key, "Mail");
    EXPECT_EQ(exported.records[1].fields[1].value, Value(std::string("b@x")));

    const auto none = helperlibs::ExchangeBatchExport(library, "none", {});
    EXPECT_EQ(none.count, "0");
    EXPECT_TRUE(none.records.empty());
}

TEST_F(Exchange55CallsTest, ListsJoinByFFAndFlagsAreOneOnlyForOne)
{
    auto library = bound(TW_FAKE_EXCHANGE_COMPLETE);
    EXPECT_EQ(helperlibs::Exchange55JoinedList({}), "");
    const auto created = helperlibs::ExchangeCreateMailbox(
        library, "server", std::nullopt, { "f1", "f2" }, { "v1", "" }, "1", "01", "base");
    EXPECT_TRUE(created.result);
    // The flags are compared as text, not as numbers: "1" arrives as 1, but "01" arrives as 0. An
    // absent container arrives as no text at all, shown here as (none).
    EXPECT_EQ(created.account, "(none)|1|0|base");
    EXPECT_EQ(created.password, "secret");
    // The literal is split because the f of f2 is a hexadecimal digit and would be read into the
    // escape. The empty second value still counts: it leaves the mark at the end of v1.
    EXPECT_EQ(created.errors,
        (std::vector<std::string> { "f1\xFF"
                                    "f2",
            "v1\xFF" }));
    const auto inContainer
        = helperlibs::ExchangeCreateMailbox(library, "fail", std::string("box"), {}, {}, "yes", "1", "base");
    EXPECT_FALSE(inContainer.result);
    // A failed call still hands back what the library filled in.
    EXPECT_EQ(inContainer.account, "box|0|1|base");
    const auto deleted = helperlibs::ExchangeDeleteMailbox(library, "server", "b", "c", "n", "acct", "1");
    EXPECT_EQ(deleted.errors, std::vector<std::string> { "b|c|n|acct|1" });
    const auto read = helperlibs::ExchangeReadAttribute(library, "fail", "cn=x", "mail");
    EXPECT_FALSE(read.result);
    EXPECT_EQ(read.value, "cn=x/mail");
    EXPECT_EQ(read.error, "no such server");
}

TEST_F(Exchange55CallsTest, WithoutTheLibraryOrAnEntryNothingIsCalled)
{
    auto missing = bound(m_empty.path().c_str());
    const auto modified = helperlibs::ExchangeModifyMailbox(missing, "s", "b", "c", "n", {}, {});
    EXPECT_FALSE(modified.result);
    EXPECT_EQ(modified.errors, std::vector<std::string> { "Cannot load library QUENRA_Exchange.dll" });
    const auto read = helperlibs::ExchangeReadAttribute(missing, "s", "d", "f");
    EXPECT_EQ(read.error, "Cannot load library QUENRA_Exchange.dll");

    auto partial = bound(TW_FAKE_EXCHANGE_PARTIAL);
    const auto exported = helperlibs::ExchangeBatchExport(partial, "s", {});
    EXPECT_FALSE(exported.result);
    EXPECT_EQ(exported.count, "0");
    // The export asked for is not the one named here: one absent entry is enough to refuse every
    // call on the library.
    EXPECT_EQ(
        exported.errors, std::vector<std::string> { "Cannot load ExchangeReadAttribute from QUENRA_Exchange.dll" });
}

} // namespace exchange55_calls_test
