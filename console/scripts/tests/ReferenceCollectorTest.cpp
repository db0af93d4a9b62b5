/*
 * Feeds script lines to CReferenceCollector and compares the include names and class names it
 * gathered with the expected lists, order included. One test runs a table of single scripts, the
 * other gives two scripts to the same collector, to show that names add up and that a repeat in
 * other letter case is dropped across calls too.
 */
#include "console/scripts/ReferenceCollector.h"

#include <gtest/gtest.h>

namespace tw::scripts {
namespace {

struct Row {
    const char* name;
    QStringList lines;
    QStringList includes;
    QStringList classes;
};

TEST(ReferenceCollectorTest, CollectsIncludesAndClassesOnce)
{
    // In these cases a class name ends at a backslash followed by the letter n, two characters of
    // the script text and not a line feed; without them the name is empty.
    const Row rows[] = {
        { "include trimmed", { QStringLiteral("#include   Common Code  ") }, { QStringLiteral("Common Code") }, {} },
        { "capital I is no include", { QStringLiteral("#Include X") }, {}, {} },
        { "class name in a print", { QStringLiteral("print \"@{{CUSTOM_CLASS_NAME  Disk Class \\n\";") }, {},
            { QStringLiteral("Disk Class") } },
        { "same include twice, first spelling kept", { QStringLiteral("#include abc"), QStringLiteral("#include ABC") },
            { QStringLiteral("abc") }, {} },
        { "two directives on one line",
            { QStringLiteral("print \"@{{CUSTOM_CLASS_NAME A\\n@{{CUSTOM_CLASS_REQUIRE_NAME B\\n\";") }, {},
            { QStringLiteral("A"), QStringLiteral("B") } },
        { "no backslash-n: the empty name once",
            { QStringLiteral("@{{CUSTOM_CLASS_CURRENT x"), QStringLiteral("@{{CUSTOM_CLASS_REFRESH_NAME y") }, {},
            { QString() } },
    };
    for (const Row& row : rows) {
        // A new collector for each row, since the lists grow with every Collect and would carry
        // names into the next row.
        CReferenceCollector collector;
        collector.Collect(row.lines);
        EXPECT_EQ(collector.GetIncludes(), row.includes) << row.name;
        EXPECT_EQ(collector.GetClasses(), row.classes) << row.name;
    }
}

TEST(ReferenceCollectorTest, ListsGrowOverSeveralScripts)
{
    CReferenceCollector collector;
    collector.Collect({ QStringLiteral("#include one") });
    collector.Collect({ QStringLiteral("#include ONE"), QStringLiteral("#include two") });
    EXPECT_EQ(collector.GetIncludes(), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
}

} // namespace
} // namespace tw::scripts
