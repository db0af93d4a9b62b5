/*
 * Checks how the name tables turn numbers into text. Format is run through one parameterised test:
 * a case carries a callable bound to its table, so tables of different classes share one list of
 * cases. Lookup is checked apart, since it matches a whole value where Format may split it into
 * flags.
 */
#include "console/core/ValueNameTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace tw {
namespace flag_names_test {

struct FormatCase {
    const char* table;
    std::function<bool(std::uint32_t, QString&)> format;
    std::uint32_t value;
    const char16_t* text;
    bool result;
};

const CPrinterStatusNames g_printerStatus;
const CServiceTypeNames g_serviceType;
const CPriorityClassNames g_priority;
const CServiceControlNames g_controls;
const CServiceStateNames g_serviceState;
const CJobStatusNames g_jobStatus;
const CPrinterAttributeNames g_printerAttributes;

template <typename Table> std::function<bool(std::uint32_t, QString&)> formatOf(const Table& table)
{
    // The closure keeps a reference, so the table must outlive it; the tables at namespace scope
    // do, a temporary would not.
    return [&table](std::uint32_t value, QString& text) { return table.Format(value, text); };
}

class FlagNamesFormatTest : public testing::TestWithParam<FormatCase> { };

TEST_P(FlagNamesFormatTest, FormatsAsItsKindSays)
{
    const FormatCase& c = GetParam();
    // Starting with other text proves that Format replaces it, even when the result is empty, as
    // for value 0.
    QString text = QStringLiteral("left over");
    EXPECT_EQ(c.format(c.value, text), c.result) << c.table;
    EXPECT_EQ(text, QString::fromUtf16(c.text)) << c.table << " " << c.value;
}

// Flag values are split into bits: 24 is 8 + 16 and gives two names joined by " / ". A bit without
// a name, such as 1 << 30, is dropped and the result stays true. Priority is matched as one value,
// so 99 gives "Unknown (99)" and false.
INSTANTIATE_TEST_SUITE_P(Tables, FlagNamesFormatTest,
    testing::Values(FormatCase { "printer status", formatOf(g_printerStatus), 8, u"Paper jam", true },
        FormatCase { "printer status", formatOf(g_printerStatus), 24, u"Paper jam / Paper out", true },
        FormatCase { "printer status", formatOf(g_printerStatus), 0, u"", true },
        FormatCase { "printer status", formatOf(g_printerStatus), 16777216 | (1u << 30), u"Power save", true },
        FormatCase { "service type", formatOf(g_serviceType), 272, u"Own process / Interactive", true },
        FormatCase { "service type", formatOf(g_serviceType), 48, u"Own process / Share process", true },
        FormatCase { "service type", formatOf(g_serviceType), 3, u"Device driver / File system driver", true },
        FormatCase { "priority", formatOf(g_priority), 32, u"Normal", true },
        FormatCase { "priority", formatOf(g_priority), 99, u"Unknown (99)", false },
        FormatCase { "service state", formatOf(g_serviceState), 4, u"Running", true },
        FormatCase { "controls", formatOf(g_controls), 5, u"Stop / Shutdown", true },
        FormatCase { "controls", formatOf(g_controls), 1, u"Stop", true },
        FormatCase { "controls", formatOf(g_controls), 0, u"", true },
        FormatCase { "job status", formatOf(g_jobStatus), 2048 + 16, u"Printing / Restart", true },
        FormatCase { "printer attributes", formatOf(g_printerAttributes), 4096, u"Raw only", true }));

TEST(FlagNamesTest, LookupFindsOnlyNamedValues)
{
    QString text;
    EXPECT_TRUE(g_serviceState.Lookup(7, text));
    EXPECT_EQ(text, QStringLiteral("Paused"));
    EXPECT_FALSE(g_serviceState.Lookup(8, text));
    // 24 combines two named flags but is no entry itself.
    EXPECT_FALSE(g_printerStatus.Lookup(24, text));
}

} // namespace flag_names_test
} // namespace tw
