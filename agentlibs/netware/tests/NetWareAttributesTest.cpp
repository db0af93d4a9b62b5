/*
 * Checks reading, setting and clearing directory attributes through CNetWareLibrary against the
 * in-memory client. The constructor stores the entry "joe" in the client's tree, so it is there
 * before a test logs in. Reads turn the stored bytes into text; writes go the other way and are
 * checked in the same tree. Most tests end by checking that the client has no buffer left open, on
 * failing paths too.
 */
#include "agentlibs/netware/NetWareAttributes.h"

#include <cstdlib>
#include <vector>

#include "agentlibs/netware/tests/NetWareFixture.h"

namespace netware_attributes_test {

using namespace tw::agentlibs::netware;

// Attribute values are stored in their encoded byte form, built with the same append helpers the
// library's own value code uses. "Description" has two values and "Odd Attribute" is a name the
// field table does not know, so one entry covers repeated and skipped fields.
class NetWareAttributesTest : public NetWareFixture {
protected:
    NetWareAttributesTest()
    {
        // The path value is a number, then the volume, then the path; a reader takes them in this
        // order.
        std::string home;
        AppendNumber(home, 0);
        AppendText(home, "VOL1");
        AppendText(home, "USERS\\JOE");
        std::string disabled;
        AppendNumber(disabled, 1);
        auto& joe = client->tree["joe"];
        joe.objectClass = "User";
        joe.attributes = { { "CN", { Text("joe") } }, { "Description", { Text("one"), Text("two") } },
            { "Home Directory", { home } }, { "Login Disabled", { disabled } }, { "Odd Attribute", { Text("x") } } };
    }

    // The entries of a returned list, by its pair count.
    static std::vector<std::string> Entries(const char* list, int pairs)
    {
        // The list is name, NUL, value, NUL and so on, so n pairs are 2n texts. The pair count
        // drives the loop because a value may itself be empty.
        std::vector<std::string> entries;
        for (int i = 0; i < 2 * pairs; ++i) {
            entries.emplace_back(list);
            list += entries.back().size() + 1;
        }
        // After the last text one more NUL must close the list.
        EXPECT_EQ(*list, '\0');
        return entries;
    }
};

TEST_F(NetWareAttributesTest, AllFieldsAsNameAndValuePairs)
{
    LoginDirectory();
    char* list = nullptr;
    std::uint32_t pairs = 0;
    EXPECT_EQ(GetUserFields(*library, "joe", &list, &pairs, error), kSuccess);
    ASSERT_NE(list, nullptr);
    // Five supported attributes give six pairs from seven values: Description yields one pair per
    // value, and Home Directory is split into a Volume and a Path pair. The unsupported attribute
    // adds no pair, only a line on the output.
    EXPECT_EQ(Entries(list, static_cast<int>(pairs)),
        (std::vector<std::string> { "CN", "joe", "Description", "one", "Description", "two", "Home Directory Volume",
            "VOL1", "Home Directory Path", "USERS\\JOE", "Login Disabled", "1" }));
    std::free(list);
    EXPECT_EQ(Printed(), "# Field [Odd Attribute] is not supported\n");
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAttributesTest, FailingReadHandsBackWhatWasGathered)
{
    LoginDirectory();
    char* list = nullptr;
    // A nonzero start value shows that the failing call really sets the count to 0.
    std::uint32_t pairs = 7;
    EXPECT_EQ(GetUserFields(*library, "nobody", &list, &pairs, error), kLibraryFailure);
    EXPECT_STREQ(error, "[2] NWDSRead: ERR_NO_SUCH_ENTRY");
    // Even a failed call hands out a list, here just the closing NUL, and the caller has to free
    // it.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pairs, 0u);
    EXPECT_EQ(list[0], '\0');
    std::free(list);

    // Now the read itself succeeds and fetching a value fails, so the library is in the middle of
    // an iteration and must end it. The count of 1 below also shows that the failed read of
    // "nobody" ended none.
    client->failures["GetAttributeValue"] = -649;
    EXPECT_EQ(GetUserFields(*library, "joe", &list, &pairs, error), kLibraryFailure);
    EXPECT_STREQ(error, "[7] NWDSGetAttrVal: ERR_INSUFFICIENT_BUFFER");
    std::free(list);
    EXPECT_EQ(client->endedIterations.size(), 1u);
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAttributesTest, OneFieldJoinsItsValues)
{
    LoginDirectory();
    std::vector<char> value(kValueBufferSize, 'x');
    EXPECT_EQ(GetUserField(*library, "joe", "description", value.data()), kSuccess);
    EXPECT_STREQ(value.data(), "one,two");
    EXPECT_EQ(GetUserField(*library, "nobody", "CN", value.data()), kLibraryFailure);
    // The failed read empties the buffer; otherwise "one,two" from the call before would still
    // stand there.
    EXPECT_STREQ(value.data(), "");

    // Joined with the comma the values make 80,001 characters, more than the buffer takes. The
    // text is cut to leave room for its NUL, and the call still succeeds.
    client->tree["joe"].attributes["Description"] = { Text(std::string(40000, 'a')), Text(std::string(40000, 'b')) };
    EXPECT_EQ(GetUserField(*library, "joe", "Description", value.data()), kSuccess);
    EXPECT_EQ(std::string(value.data()).size(), kValueBufferSize - 1);
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAttributesTest, SetAndClearFields)
{
    LoginDirectory();
    EXPECT_EQ(SetField(*library, "joe", "Facsimile Telephone Number", "1", error), kLibraryFailure);
    EXPECT_STREQ(error, "Field type 8 not supported");
    // A value without a comma is the volume alone; the path is stored empty, which renders as
    // "VOL2,".
    EXPECT_EQ(SetField(*library, "joe", "Home Directory", "VOL2", error), kSuccess);
    EXPECT_EQ(library->FieldTypes().FormatValue("Home Directory", client->tree["joe"].attributes["Home Directory"][0]),
        "VOL2,");
    EXPECT_EQ(SetField(*library, "joe", "Language", "en,,de", error), kSuccess);
    // The empty entry between the commas counts, so "en,,de" is stored as three texts.
    EXPECT_EQ(ReadTextList(client->tree["joe"].attributes["Language"][0]).size(), 3u);
    EXPECT_EQ(SetField(*library, "joe", "Nothing", "x", error), kLibraryFailure);
    EXPECT_STREQ(error, "NWDSGetSyntaxID: ERR_NO_SUCH_ATTRIBUTE");

    // joe has no Surname: clearing an absent attribute succeeds, while clearing on an absent entry
    // fails below.
    EXPECT_EQ(ClearField(*library, "joe", "Surname", error), kSuccess);
    EXPECT_EQ(ClearField(*library, "joe", "CN", error), kSuccess);
    EXPECT_FALSE(client->tree["joe"].attributes.contains("CN"));
    EXPECT_EQ(ClearField(*library, "nobody", "CN", error), kLibraryFailure);
    EXPECT_STREQ(error, "NWDSModifyObject: ERR_NO_SUCH_ENTRY");
    EXPECT_TRUE(client->openBuffers.empty());
}

TEST_F(NetWareAttributesTest, BinderyModeHasNoAttributes)
{
    LoginBindery();
    // The fixture's own address serves as a marker no list could have, so the check proves the
    // pointer was left alone. Nothing is to be freed here.
    char* list = reinterpret_cast<char*>(this);
    std::uint32_t pairs = 9;
    EXPECT_EQ(GetUserFields(*library, "joe", &list, &pairs, error), kNoAccess);
    EXPECT_EQ(list, reinterpret_cast<char*>(this));
    EXPECT_EQ(pairs, 9u);
    // GetUserField is given no capacity. Eight bytes are enough here only because the refusal
    // comes before anything is written.
    char value[8] = "kept";
    EXPECT_EQ(GetUserField(*library, "joe", "CN", value), kNoAccess);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(SetField(*library, "joe", "CN", "x", error), kNoAccess);
    EXPECT_STREQ(error, "Not Supported");
    EXPECT_EQ(ClearField(*library, "joe", "CN", error), kNoAccess);
}

} // namespace netware_attributes_test
