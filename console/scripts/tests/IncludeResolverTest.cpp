/*
 * Tests how CIncludeResolver replaces "#include" lines by the lines of the named file, and in
 * which order it searches the lists of files. The fixture fills the own definitions and two
 * libraries with files whose lines tell where they come from, so the text that comes back shows
 * which list was used. One test expands a whole script and reads the error logged for a missing
 * file; the other looks up one title with different sources set.
 */
#include "console/scripts/IncludeResolver.h"
#include "console/scripts/IncludeSources.h"

#include "console/core/tests/LogCapture.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"

#include <gtest/gtest.h>

namespace tw::scripts {
namespace include_resolver_test {

using definitions::CIncludeFile;
using definitions::CIncludeFiles;

void AddFile(CIncludeFiles& files, const QString& title, const QStringList& lines)
{
    CIncludeFile file;
    file.SetTitle(title);
    file.SetLines(lines);
    files.Add(file);
}

class TwoLibraries final : public IncludeLibraries {
public:
    explicit TwoLibraries(definitions::CDefinitionServices& services)
        : m_first(services)
        , m_second(services)
    {
    }
    int GetCount() const override { return 2; }
    // Index 1 gives the second library, as would any other index but 0; the count of 2 is what
    // tells callers where to stop.
    const CIncludeFiles* GetIncludeFiles(int index) const override { return index == 0 ? &m_first : &m_second; }
    QString Describe(int index) const override
    {
        return index == 0 ? QStringLiteral("User bob") : QStringLiteral("Library Shared");
    }

    CIncludeFiles m_first;
    CIncludeFiles m_second;
};

class IncludeResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "Common" also exists in the first library with another line, which tells the two apart.
        // No file is called "Nested", so a second expansion of inserted lines would show up as one
        // more error.
        AddFile(m_own, QStringLiteral("Common"), { QStringLiteral("own 1"), QStringLiteral("#include Nested") });
        AddFile(m_own, QStringLiteral("Empty"), {});
        AddFile(m_libraries.m_first, QStringLiteral("Common"), { QStringLiteral("bob's common") });
        AddFile(m_libraries.m_second, QStringLiteral("Shared"), { QStringLiteral("shared") });
    }

    definitions::test::FixedServices m_fixed;
    tw::test::LogCapture m_log;
    CIncludeFiles m_own { m_fixed.Services() };
    TwoLibraries m_libraries { m_fixed.Services() };
};

TEST_F(IncludeResolverTest, LinesAreReplacedOnceAndAMissingFileFails)
{
    CIncludeResolver resolver(m_own, &m_libraries);
    // The lookup ignores case and surrounding blanks, so "#include  common " finds "Common". A
    // blank before the # makes the line ordinary text.
    QStringList script { QStringLiteral("a"), QStringLiteral("#include  common "), QStringLiteral(" #include Common"),
        QStringLiteral("#include Empty"), QStringLiteral("#include Missing"), QStringLiteral("#include shared") };
    // One missing file makes the result false, yet the includes that were found are still
    // replaced.
    EXPECT_FALSE(resolver.Expand(QStringLiteral("Displays"), QStringLiteral("Disk"), script));
    EXPECT_EQ(script,
        (QStringList { QStringLiteral("a"), QStringLiteral("own 1"), QStringLiteral("#include Nested"),
            QStringLiteral(" #include Common"), QStringLiteral("#include Empty"), QStringLiteral("#include Missing"),
            QStringLiteral("shared") }));
    const auto errors = m_log.WithTitle(QStringLiteral("Unable to find include file"));
    // Only "Missing" is reported: the file without lines keeps its include line in the script but
    // logs no error under this title.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front()->GetLines(),
        (QStringList { QStringLiteral("Looking in .......: Own definitions"),
            QStringLiteral("Also looked in ...: All users + libraries"), QStringLiteral("For file .........: Missing"),
            QStringLiteral("Source category ..: Displays"), QStringLiteral("Source Title .....: Disk") }));
}

TEST_F(IncludeResolverTest, TheSourceIsSearchedFirst)
{
    struct Case {
        int source;
        const char* expected;
    };
    // Source 1, the second library, has no "Common", so the search goes on and finds the own file.
    const Case cases[] = { { CIncludeResolver::kOwnFiles, "own 1" }, { 0, "bob's common" }, { 1, "own 1" },
        { CIncludeResolver::kFavourites, "own 1" } };
    for (const Case& c : cases) {
        CIncludeResolver resolver(m_own, &m_libraries);
        QStringList lines;
        ASSERT_TRUE(resolver.SetSource(c.source).Find(QStringLiteral("COMMON"), QString(), QString(), lines));
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.expected)) << c.source;
    }
    CIncludeResolver withoutMappings(m_own);
    // The old line shows that a failed search empties the list it was given.
    QStringList lines { QStringLiteral("old") };
    EXPECT_FALSE(withoutMappings.SetSource(0).Find(QStringLiteral("Shared"), QString(), QString(), lines));
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace include_resolver_test
} // namespace tw::scripts
