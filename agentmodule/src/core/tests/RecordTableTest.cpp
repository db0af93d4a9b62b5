#include "agentmodule/src/core/RecordTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

// A text written into room for more keeps what was written, the rest goes
// back for the texts after it, and it serves repeats like any other.
TEST(RecordTableTest, AWrittenTextKeepsWhatWasWrittenAndGivesBackTheRest)
{
    RecordTable table({ "message", "next" });
    const auto writeOf = [](std::string text) {
        return [text](char* into) {
            text.copy(into, text.size());
            return text.size();
        };
    };
    // Long ones in blocks of their own, empty ones, short ones.
    const auto textAt = [longText = std::string(30000, 'w')](std::size_t i) {
        return i % 100 == 5 ? longText : i % 7 == 0 ? std::string() : "m" + std::to_string(i);
    };
    for (std::size_t i = 0; i < 2000; ++i) {
        table.AddRecord(std::to_string(i));
        const std::string text = textAt(i);
        const std::string_view written = table.KeepWritten(text.size() + 40, writeOf(text));
        EXPECT_EQ(written, text);
        table.AddKept(written);
        const std::string_view next = table.AddText("after");
        if (text.size() < 1000 && !text.empty()) {
            // Right behind the written text, its header and at most a byte to align it.
            EXPECT_LE(next.data(), written.data() + written.size() + 4 + 1);
        }
    }
    table.AddRecord("repeat");
    table.AddRepeated("m1999");
    EXPECT_EQ(textOf(table.Value(2000, 0)), "m1999");
    EXPECT_EQ(std::get<std::string_view>(table.Value(2000, 0)).data(),
        std::get<std::string_view>(table.Value(1999, 0)).data());
    for (std::size_t i = 0; i < 2000; ++i) {
        EXPECT_EQ(textOf(table.Value(i, 0)), textAt(i));
        EXPECT_EQ(textOf(table.Value(i, 1)), "after");
    }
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

// Each kind of value reads back as given, beside every other kind, in
// records enough for many blocks, also after the table moved: the empty
// text, texts of one byte, across a block's end and long enough for a block
// of their own, integers at the limits of those held in the value itself
// and of 64 bits, and texts written straight into the table.
TEST(RecordTableTest, EveryKindOfValueReadsBackAsGiven)
{
    using Limits = std::numeric_limits<std::int64_t>;
    constexpr std::int64_t kInValue = (std::int64_t(1) << 62) - 1;
    struct Case {
        const char* what;
        ValueView value;
        bool written = false; // through Keep(size, write), else AddText or AddNumber
    };
    const std::string blockLong(16 * 1024, 'b');
    const std::string ownBlock(16 * 1024 + 1, 'o');
    const std::string huge(70000, 'h');
    const std::vector<Case> cases {
        { "empty text", std::string_view() },
        { "one byte", std::string_view("x") },
        { "odd length", std::string_view("abc") },
        { "a quarter block", std::string_view(blockLong) },
        { "a block of its own", std::string_view(ownBlock) },
        { "a long text", std::string_view(huge) },
        { "a written text", std::string_view("written"), true },
        { "a written long text", std::string_view(ownBlock), true },
        { "an empty written text", std::string_view(), true },
        { "zero", std::int64_t(0) },
        { "minus one", std::int64_t(-1) },
        { "largest in the value", kInValue },
        { "least in the value", -kInValue - 1 },
        { "one past the largest in the value", kInValue + 1 },
        { "one past the least in the value", -kInValue - 2 },
        { "int64 maximum", Limits::max() },
        { "int64 minimum", Limits::min() },
    };
    std::vector<std::string> keys;
    for (const Case& each : cases)
        keys.emplace_back(each.what);
    RecordTable table(keys);
    constexpr std::size_t kRecords = 300;
    for (std::size_t record = 0; record < kRecords; ++record) {
        table.AddRecord(record % 7 == 0 ? std::string() : "key " + std::to_string(record));
        for (const Case& each : cases) {
            if (const auto* number = std::get_if<std::int64_t>(&each.value)) {
                table.AddNumber(*number);
            } else if (const std::string_view text = std::get<std::string_view>(each.value); each.written) {
                table.AddKept(table.KeepWritten(text.size(), [&](char* into) { return text.copy(into, text.size()); }));
            } else {
                table.AddText(text);
            }
        }
    }
    RecordTable moved;
    moved = std::move(table);
    EXPECT_TRUE(table.Empty());
    ASSERT_EQ(moved.Size(), kRecords);
    for (std::size_t record = 0; record < kRecords; ++record) {
        EXPECT_EQ(moved.Key(record), record % 7 == 0 ? std::string() : "key " + std::to_string(record));
        for (std::size_t field = 0; field < cases.size(); ++field) {
            const ValueView value = moved.Value(record, field);
            ASSERT_EQ(value.index(), cases[field].value.index()) << cases[field].what;
            EXPECT_EQ(textOf(value), textOf(cases[field].value)) << cases[field].what << " of record " << record;
        }
    }
}

// A text repeated from the record before is taken from it only where that
// holds a text in a shared block: an integer kept outside the value is not
// one.
TEST(RecordTableTest, AnIntegerAboveIsNotARepeatedText)
{
    RecordTable table({ "value" });
    table.AddRecord("first");
    table.AddNumber(std::numeric_limits<std::int64_t>::max());
    table.AddRecord("second");
    table.AddRepeated("text");
    table.AddRecord("third");
    table.AddRepeated("text");
    EXPECT_EQ(textOf(table.Value(0, 0)), "#" + std::to_string(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(textOf(table.Value(1, 0)), "text");
    EXPECT_EQ(
        std::get<std::string_view>(table.Value(2, 0)).data(), std::get<std::string_view>(table.Value(1, 0)).data());

    // Nor is a long text in a block of its own: it is kept again, and every
    // text reads back as given.
    const std::string longText(20000, 'l');
    table.AddRecord("fourth");
    table.AddRepeated(longText);
    table.AddRecord("fifth");
    table.AddRepeated(longText);
    table.AddRecord("sixth");
    table.AddRepeated("text");
    EXPECT_EQ(textOf(table.Value(3, 0)), longText);
    EXPECT_EQ(textOf(table.Value(4, 0)), longText);
    EXPECT_EQ(textOf(table.Value(5, 0)), "text");
}

} // namespace record_table_test
} // namespace tw::quenra
