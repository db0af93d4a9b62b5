#include "agentmodule/src/core/RecordTable.h"

#include <gtest/gtest.h>

namespace tw::quenra {
namespace record_table_test {

std::string textOf(const ValueView& value)
{
    return std::holds_alternative<std::string_view>(value) ? std::string(std::get<std::string_view>(value))
                                                           : "#" + std::to_string(std::get<std::int64_t>(value));
}

// Texts short and long, empty ones and integers, over more blocks than one,
// read back as given, also after the table moved.
TEST(RecordTableTest, RecordsReadBackAsGiven)
{
    RecordTable table({ "name", "size", "note" });
    table.Reserve(10);
    constexpr int kRecords = 5000;
    for (int i = 0; i < kRecords; ++i) {
        table.AddRecord("record " + std::to_string(i));
        table.AddText(i % 3 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 40), 'a' + i % 26));
        table.AddNumber(i % 2 == 0 ? -i : std::int64_t(1) << 40);
        table.AddText(i % 1000 == 7 ? std::string(100000, 'z') : "n" + std::to_string(i));
    }
    const RecordTable moved(std::move(table));
    EXPECT_TRUE(table.Empty());
    ASSERT_EQ(moved.Size(), std::size_t(kRecords));
    EXPECT_EQ(moved.Keys(), (std::vector<std::string> { "name", "size", "note" }));
    for (int i = 0; i < kRecords; ++i) {
        const auto record = static_cast<std::size_t>(i);
        EXPECT_EQ(moved.Key(record), "record " + std::to_string(i));
        EXPECT_EQ(textOf(moved.Value(record, 0)),
            i % 3 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 40), 'a' + i % 26));
        EXPECT_EQ(textOf(moved.Value(record, 1)), "#" + std::to_string(i % 2 == 0 ? -i : std::int64_t(1) << 40));
        EXPECT_EQ(textOf(moved.Value(record, 2)), i % 1000 == 7 ? std::string(100000, 'z') : "n" + std::to_string(i));
    }
}

TEST(RecordTableTest, ValuesNotGivenAreEmptyTextsAndExtraOnesAreDropped)
{
    RecordTable table({ "a", "b" });
    table.AddRecord("short");
    table.AddNumber(0);
    table.AddRecord("long");
    table.AddText("x");
    table.AddText("y");
    table.AddText("dropped");
    table.AddNumber(3);
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(textOf(table.Value(0, 0)), "#0");
    EXPECT_EQ(textOf(table.Value(0, 1)), "");
    EXPECT_TRUE(std::holds_alternative<std::string_view>(table.Value(0, 1)));
    EXPECT_EQ(textOf(table.Value(1, 0)), "x");
    EXPECT_EQ(textOf(table.Value(1, 1)), "y");
}

TEST(RecordTableTest, AReplacedRecordKeepsItsKeyAndPlace)
{
    RecordTable table({ "a", "b" });
    for (const char* key : { "one", "two", "three" }) {
        table.AddRecord(key);
        table.AddText(key);
        table.AddNumber(1);
    }
    table.Replace(1);
    table.AddNumber(7);
    table.AddRecord("four");
    table.AddText("4");
    ASSERT_EQ(table.Size(), 4u);
    EXPECT_EQ(table.Key(1), "two");
    EXPECT_EQ(textOf(table.Value(1, 0)), "#7");
    EXPECT_EQ(textOf(table.Value(1, 1)), ""); // the replacement gave no second value
    EXPECT_EQ(textOf(table.Value(2, 0)), "three");
    EXPECT_EQ(textOf(table.Value(3, 0)), "4");
}

// A text kept once is the value of many records without a copy of its own.
TEST(RecordTableTest, KeptTextsServeManyRecords)
{
    RecordTable table({ "log", "first", "second" });
    const std::string_view log = table.Keep("Application");
    for (int i = 0; i < 3000; ++i) {
        table.AddRecord(std::to_string(i));
        table.AddKept(log);
        const std::string_view first = table.AddText("t" + std::to_string(i % 10));
        if (i % 2 == 0)
            table.AddKept(first);
        else
            table.AddText("other");
    }
    table.AddRecord("past the keys");
    table.AddKept(log);
    table.AddNumber(1);
    table.AddText("a");
    EXPECT_TRUE(table.AddText("dropped").empty());
    table.AddKept(table.Keep(""));

    const RecordTable moved(std::move(table));
    ASSERT_EQ(moved.Size(), 3001u);
    for (std::size_t i = 0; i < 3000; ++i) {
        EXPECT_EQ(std::get<std::string_view>(moved.Value(i, 0)).data(), log.data());
        EXPECT_EQ(textOf(moved.Value(i, 1)), "t" + std::to_string(i % 10));
        EXPECT_EQ(textOf(moved.Value(i, 2)), i % 2 == 0 ? "t" + std::to_string(i % 10) : "other");
    }
    EXPECT_EQ(textOf(moved.Value(3000, 0)), "Application");
    EXPECT_EQ(textOf(moved.Value(3000, 1)), "#1");
    EXPECT_EQ(textOf(moved.Value(3000, 2)), "a");
}

// A repeated text equal to the same field's text in the record before is
// kept once; anything else in that field (another text, a number, nothing)
// is not taken for it.
TEST(RecordTableTest, ATextRepeatedFromTheRecordBeforeIsKeptOnce)
{
    RecordTable table({ "source", "other" });
    const auto add = [&](std::string_view source, std::int64_t other) {
        table.AddRecord("k");
        table.AddRepeated(source);
        table.AddNumber(other);
    };
    add("same", 1);
    add("same", 2);
    add("diff", 3);
    add("same", 4);
    table.AddRecord("numbers");
    table.AddNumber(4);
    table.AddRepeated("#4");
    table.AddRecord("none");
    table.AddRecord("after none");
    table.AddRepeated("same");
    const auto at
        = [&](std::size_t record, std::size_t field) { return std::get<std::string_view>(table.Value(record, field)); };
    EXPECT_EQ(at(0, 0).data(), at(1, 0).data());
    EXPECT_NE(at(1, 0).data(), at(3, 0).data());
    EXPECT_EQ(at(3, 0), "same");
    EXPECT_EQ(textOf(table.Value(4, 0)), "#4");
    EXPECT_EQ(at(4, 1), "#4");
    EXPECT_EQ(at(6, 0), "same");
    EXPECT_NE(at(6, 0).data(), at(3, 0).data());

    // A replaced record's texts read as given, and so do those of the record after it.
    table.Replace(0);
    table.AddRepeated("new");
    table.AddRecord("past the keys");
    table.AddNumber(0);
    table.AddNumber(0);
    table.AddRepeated("dropped");
    EXPECT_EQ(at(0, 0), "new");
    EXPECT_EQ(at(1, 0), "same");
    EXPECT_EQ(table.Size(), 8u);
}

TEST(RecordTableTest, FieldsAreTheRecordAsPlainValues)
{
    RecordTable table({ "text", "number" });
    table.AddRecord("k");
    table.AddText("value");
    table.AddNumber(-12);
    const Record fields = table.Fields(0);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].key, "text");
    EXPECT_EQ(std::get<std::string>(fields[0].value), "value");
    EXPECT_EQ(fields[1].key, "number");
    EXPECT_EQ(std::get<std::int64_t>(fields[1].value), -12);
}

} // namespace record_table_test
} // namespace tw::quenra
