/*
 * Checks the text conversions on their own, and the share calls against the real net program with
 * a private smb.conf. The fixture builds a usershare folder and two folders to share for each
 * test, so every test starts without shares, and it skips the test where net cannot list them. The
 * later tests cover names that differ only in case, two adds racing for one name, and a rename
 * that fails halfway, for which a script takes the place of net.
 */
#include "agentmodule/src/shares/Shares.h"

#include <sys/stat.h>

#include <filesystem>
#include <latch>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "testing/TempFolder.h"

namespace tw::quenra::shares {
namespace shares_test {

TEST(SharesTextTest, TypeWords)
{
    // The rows with 0x80000000 set show that the top bit does not change the word, while
    // 0x40000000 is kept and makes the type unknown.
    const std::pair<std::uint32_t, const char*> rows[]
        = { { 0, "Disk Drive" }, { 0x80000000U, "Disk Drive" }, { 1, "Print Queue" }, { 2, "Communication device" },
              { 0x80000003U, "IPC" }, { 0x40000000U, "Unknown (40000000)" } };
    for (const auto& [type, text] : rows)
        EXPECT_EQ(ShareTypeText(type), text);
}

TEST(SharesTextTest, PermissionWords)
{
    EXPECT_EQ(PermissionsText(0x7F), "All");
    // 0x13 is 1 + 2 + 16, hence the first, second and fifth words of the table.
    EXPECT_EQ(PermissionsText(0x13), "Read, Write, Delete");
    EXPECT_EQ(PermissionsText(0), "");
    // The rows vary separator, order and case, and use longer words that contain a key: "EXECUTE
    // attributes" holds "exec" (8) and "attrib" (32), together 40.
    const std::pair<const char*, std::uint32_t> rows[] = { { "Read,Write", 3 }, { "write read", 3 },
        { "permissions", 64 }, { "EXECUTE attributes", 40 }, { "nothing", 0 } };
    for (const auto& [text, bits] : rows)
        EXPECT_EQ(PermissionBits(text), bits) << text;
}

// Gives access to a record's fields by key; if a key came twice, the later value would win.
std::map<std::string, Value> fieldsOf(const Record& record)
{
    std::map<std::string, Value> map;
    for (const Field& field : record)
        map[field.key] = field.value;
    return map;
}

class SharesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Samba accepts a usershare folder only with the sticky bit set and no write permission
        // for others, hence the mode 01770.
        const std::string folder = m_folder.makeFolder("usershares");
        ::chmod(folder.c_str(), 01770);
        // User shares are off while "usershare max shares" is 0, samba's own default. "owner only
        // = no" lets a user share a folder that belongs to someone else.
        m_folder.write("smb.conf",
            "[global]\nusershare path = " + folder + "\nusershare max shares = 100\nusershare owner only = no\n");
        m_data = m_folder.makeFolder("data");
        m_other = m_folder.makeFolder("other");
        // A skip raised in SetUp() also keeps the test's body from running, so the tests need no
        // check of their own.
        if (!m_shares.list())
            GTEST_SKIP() << "the net program does not run here";
    }

    // Must stay declared before m_shares, whose initializer asks it for the path of smb.conf. The
    // file itself is written only in SetUp().
    testsupport::TempFolder m_folder { "tw-shares" };
    tw::shares::UserShares m_shares { m_folder.file("smb.conf") };
    std::string m_data;
    std::string m_other;
};

TEST_F(SharesTest, AddedListedChangedQueriedAndDeleted)
{
    std::string error = "old";
    // The error starts as "old" to show that success empties it, and the type "nonsense" shows
    // that an unknown type is accepted.
    ASSERT_EQ(AddShare(m_shares, { "docs", m_data, "My docs", "nonsense", "read" }, error), 1) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(
        AddShare(m_shares, { "all", m_other, "", "disk", "read write create exec delete attrib perm" }, error), 1);

    const Records records = GetAllSharedResources(m_shares);
    ASSERT_EQ(records.size(), 2U);
    // The shares are looked up by name because their listing order is not fixed here; only the
    // keys must count up from "0".
    std::map<std::string, std::map<std::string, Value>> byName;
    for (std::size_t index = 0; index < records.size(); ++index) {
        EXPECT_EQ(records[index].key, std::to_string(index));
        const auto fields = fieldsOf(records[index].fields);
        byName[std::get<std::string>(fields.at("netname"))] = fields;
    }
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("path")), m_data);
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("remark")), "My docs");
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("type")), "Disk Drive");
    // "read" sets bit 1 alone, is stored as an R entry, and comes back as 9, which adds Execute.
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("permissions")), "Read, Execute");
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("security")), "Allow=(Everyone, RX)");
    EXPECT_EQ(std::get<std::string>(byName["docs"].at("passwd")), "");
    EXPECT_EQ(std::get<std::int64_t>(byName["docs"].at("max_uses")), -1);
    EXPECT_EQ(std::get<std::string>(byName["all"].at("permissions")), "All");

    // One call changes name, path and remark; the empty remark replaces "My docs" and does not
    // mean "keep".
    ASSERT_EQ(ModifyShare(m_shares, "docs", "papers", m_other, "", error), 1) << error;
    std::string path = "old";
    std::string remark = "old";
    ASSERT_EQ(GetShareInfo(m_shares, "", "papers", path, remark, error), 1) << error;
    EXPECT_EQ(path, m_other);
    EXPECT_EQ(remark, "");
    EXPECT_EQ(GetShareInfo(m_shares, "", "docs", path, remark, error), 0);
    EXPECT_EQ(path, m_other); // left alone
    EXPECT_TRUE(error.starts_with("NetShareGetInfo(): This shared resource does not exist.")) << error;

    // "ALL" differs only in case from the existing share "all", so the rename must be refused.
    EXPECT_EQ(ModifyShare(m_shares, "papers", "ALL", m_data, "", error), 0);
    EXPECT_TRUE(error.starts_with("NetShareSetInfo(): ")) << error;
    EXPECT_EQ(DeleteShare(m_shares, "papers", error), 1);
    EXPECT_EQ(DeleteShare(m_shares, "papers", error), 0);
    EXPECT_TRUE(error.starts_with("NetShareDel(): ")) << error;
    EXPECT_EQ(DeleteShare(m_shares, "all", error), 1);
    EXPECT_TRUE(GetAllSharedResources(m_shares).empty());
}

TEST_F(SharesTest, Refusals)
{
    struct Row {
        NewShare share;
        const char* error;
    };
    // Samba would read this path back as m_data.
    const std::string blankEnd = m_folder.makeFolder("data ");
    // The expected texts are beginnings, so a row may check as little as the context. The folder
    // with the blank at its end does exist, so that row fails for the blank and not for a missing
    // folder. "Printer" shows that the type is matched without regard to case.
    const Row rows[] = {
        { { "printer", m_data, "", "Printer", "read" }, "NetShareAdd(): The request is not supported.  (50)" },
        { { "blank", blankEnd, "", "", "read" },
            "NetShareAdd(): The parameter is incorrect.  (87) - Error in parameter 7" },
        { { "../up", m_data, "", "", "read" }, "NetShareAdd(): " },
        { { "bad", m_folder.file("missing"), "", "", "read" },
            "NetShareAdd(): The device or directory does not exist." },
        { { "bad", m_data, "line\nbreak", "", "read" },
            "NetShareAdd(): The parameter is incorrect.  (87) - Error in parameter 3" },
        { { "who", m_data, "for %U", "", "read" },
            "NetShareAdd(): The parameter is incorrect.  (87) - Error in parameter 3" },
        { { "trail", m_data, "my docs ", "", "read" },
            "NetShareAdd(): The parameter is incorrect.  (87) - Error in parameter 3" },
        { { "IPC$", m_data, "", "", "read" }, "NetShareAdd(): The name has already been shared.  (2118)" },
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(AddShare(m_shares, row.share, error), 0) << row.share.name;
        EXPECT_TRUE(error.starts_with(row.error)) << error;
    }
    std::string path = "kept";
    std::string remark = "kept";
    std::string error;
    // No share "docs" exists in this test, so the 53 also shows that the server is checked before
    // the name.
    EXPECT_EQ(GetShareInfo(m_shares, "otherserver", "docs", path, remark, error), 0);
    EXPECT_TRUE(error.starts_with("NetShareGetInfo(): ")) << error;
    EXPECT_TRUE(error.ends_with("(53)")) << error;
    EXPECT_EQ(path, "kept");
    // None of the refused adds may have left a share behind.
    EXPECT_TRUE(GetAllSharedResources(m_shares).empty());
}

// Share names are one in any case: samba keeps a user share in a file of
// its lower-case name, and adding over it would replace the share there.
TEST_F(SharesTest, AddingANameInUseInAnyCaseIsRefusedAndKeepsTheShare)
{
    std::string error;
    ASSERT_EQ(AddShare(m_shares, { "Docs", m_data, "first", "", "read" }, error), 1) << error;
    // The first spelling repeats the name exactly and the other two change only its case; all must
    // meet the same refusal.
    for (const char* name : { "Docs", "DOCS", "docs" }) {
        EXPECT_EQ(AddShare(m_shares, { name, m_other, "second", "", "read" }, error), 0) << name;
        EXPECT_TRUE(error.starts_with("NetShareAdd(): The name has already been shared.  (2118)")) << error;
    }
    std::string path;
    std::string remark;
    ASSERT_EQ(GetShareInfo(m_shares, "", "Docs", path, remark, error), 1) << error;
    EXPECT_EQ(path, m_data);
    EXPECT_EQ(remark, "first");
    ASSERT_EQ(GetAllSharedResources(m_shares).size(), 1U);
    EXPECT_EQ(DeleteShare(m_shares, "Docs", error), 1) << error;
    // Once the share is gone the other spelling is accepted, so the refusals above came from the
    // existing share and not from the name itself.
    EXPECT_EQ(AddShare(m_shares, { "DOCS", m_other, "second", "", "read" }, error), 1) << error;
    EXPECT_EQ(DeleteShare(m_shares, "DOCS", error), 1) << error;
}

// Two scripts adding one name at once: one adds its share, the other is
// refused as for a name already in use, and the first share stays as added.
TEST_F(SharesTest, AddsOfOneNameAtOnceLeaveOneShare)
{
    // Which thread wins depends on timing, so the race is repeated to give different interleavings
    // a chance.
    for (int round = 0; round < 20; ++round) {
        const std::string folders[] = { m_data, m_other };
        std::string errors[2];
        int added[2] = { 0, 0 };
        // Both threads wait here until the other has arrived, which makes their calls overlap as
        // closely as possible.
        std::latch start(2);
        {
            // The block ends the threads' lifetime: a jthread joins when destroyed, so the results
            // below are read only after both calls have finished.
            std::jthread threads[2];
            // `each` is captured by value because it changes while the threads run. Each thread
            // writes only its own elements of `added` and `errors`, so they need no lock.
            for (int each = 0; each < 2; ++each)
                threads[each] = std::jthread([&, each] {
                    start.arrive_and_wait();
                    added[each] = AddShare(m_shares, { "docs", folders[each], "", "", "read" }, errors[each]);
                });
        }
        ASSERT_EQ(added[0] + added[1], 1) << "round " << round << ": " << errors[0] << errors[1];
        // The index of the losing thread; 1 - refused is then the winner, whose folder the share
        // must still have.
        const int refused = added[0] == 1 ? 1 : 0;
        EXPECT_TRUE(errors[refused].starts_with("NetShareAdd(): The name has already been shared.  (2118)"))
            << errors[refused];
        std::string path;
        std::string remark;
        std::string error;
        ASSERT_EQ(GetShareInfo(m_shares, "", "docs", path, remark, error), 1) << error;
        EXPECT_EQ(path, folders[1 - refused]) << "round " << round;
        // Frees the name, so that the next round starts again without a share.
        ASSERT_EQ(DeleteShare(m_shares, "docs", error), 1) << error;
    }
}

// net stands in here for the real one, refusing to delete the share its
// ".refuse" file names. A rename whose old share cannot be taken away takes
// the new one away again: the failed call leaves the old share alone, and a retry is not
// refused as a duplicate.
TEST_F(SharesTest, FailedRenameLeavesTheOldShareAlone)
{
    // The script compares its fourth argument with "delete" and its sixth with the refused name,
    // so it depends on the order in which UserShares passes its arguments. Without the ".refuse"
    // file the comparison is with an empty text, and other calls go on to the real net.
    m_folder.write("net",
        "#!/bin/sh\n[ \"$4\" = delete ] && [ \"$6\" = \"$(cat \"$0.refuse\" 2>/dev/null)\" ] && "
        "{ echo \"delete refused\" >&2; exit 1; }\nexec net \"$@\"\n");
    ::chmod(m_folder.file("net").c_str(), 0755);
    const tw::shares::UserShares shares(m_folder.file("smb.conf"), m_folder.file("net"));
    std::string error;
    ASSERT_EQ(AddShare(shares, { "docs", m_data, "My docs", "", "read" }, error), 1) << error;
    // From here on only deleting "docs" fails. Creating "papers" and taking it away again still
    // work, which is what undoing the rename needs.
    m_folder.write("net.refuse", "docs");
    EXPECT_EQ(ModifyShare(shares, "docs", "papers", m_other, "", error), 0);
    EXPECT_TRUE(error.starts_with("NetShareSetInfo(): ")) << error;
    const Records records = GetAllSharedResources(shares);
    // A single record under the old name and path shows both that "papers" was removed and that
    // "docs" was not changed.
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(std::get<std::string>(fieldsOf(records[0].fields).at("netname")), "docs");
    EXPECT_EQ(std::get<std::string>(fieldsOf(records[0].fields).at("path")), m_data);

    std::filesystem::remove(m_folder.file("net.refuse"));
    // The same call succeeds once deletion is allowed, so nothing of the failed attempt stands in
    // its way.
    ASSERT_EQ(ModifyShare(shares, "docs", "papers", m_other, "", error), 1) << error;
    std::string path;
    std::string remark;
    EXPECT_EQ(GetShareInfo(shares, "", "papers", path, remark, error), 1) << error;
    EXPECT_EQ(DeleteShare(shares, "papers", error), 1) << error;
}

} // namespace shares_test
} // namespace tw::quenra::shares
