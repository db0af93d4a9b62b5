/*
 * Checks how the code of a definition kind maps to a file name, with the cache mode off and on,
 * and which file names count as holding secrets. The tests work on the fixture's CDefinitionFiles,
 * whose mode decides what later GetFileName() calls return, so the order of SetCacheMode() and
 * lookup matters. Unknown codes are tried too: they are logged and then answered with a fallback
 * kind.
 */
#include "console/definitions/DefinitionFiles.h"

#include "console/core/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_files_test {

class DefinitionFilesTest : public ::testing::Test {
protected:
    // The body runs before m_files is destroyed, so the mode goes back to 0 even after a failed
    // assertion.
    ~DefinitionFilesTest() override { m_files.SetCacheMode(0); }
    CDefinitionFiles m_files;
};

TEST_F(DefinitionFilesTest, EveryCodeHasItsOwnFile)
{
    QStringList names;
    for (std::uint32_t code = 0; code < CDefinitionFiles::kKindCount; ++code) {
        // A kind's index equals its code, so the codes must run from 0 to kKindCount - 1 without
        // gaps.
        EXPECT_EQ(m_files.FindKind(code), int(code));
        names.append(m_files.GetFileName(code));
    }
    // Two codes sharing a name would leave fewer names than kKindCount.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), CDefinitionFiles::kKindCount);
    EXPECT_EQ(m_files.GetFileName(kFileDefinitions), QStringLiteral("File Definitions.txt"));
    EXPECT_EQ(m_files.GetFileName(kCertificate), QStringLiteral("Certificate.htm"));
    EXPECT_EQ(m_files.GetFileName(kInstallationLog), QStringLiteral("Installation log.txt"));
    EXPECT_EQ(m_files.GetFileName(kRuntimeInstallation), QStringLiteral("Runtime Installation.txt"));
}

TEST_F(DefinitionFilesTest, CacheModeSwapsExactlyTheSevenCachedKinds)
{
    // The last two rows expect the same name in both modes: configuration definitions stay on
    // their normal file, and a code that already means a cached file gets no second prefix.
    const struct {
        std::uint32_t code;
        const char* normal;
        const char* cached;
    } cases[] = {
        { kAlarmDefinitions, "Alarm Definitions.txt", "Cached Alarm Definitions.txt" },
        { kCustomDisplayDefinitions, "Custom Display Definitions.txt", "Cached Custom Display Definitions.txt" },
        { kFilterDefinitions, "Filter Definitions.txt", "Cached Filter Definitions.txt" },
        { kReportDefinitions, "Report Definitions.txt", "Cached Report Definitions.txt" },
        { kScriptDefinitions, "Script Definitions.txt", "Cached Script Definitions.txt" },
        { kFileDefinitions, "File Definitions.txt", "Cached File Definitions.txt" },
        { kIntegrationClasses, "Integration Classes.txt", "Cached Integration Classes.txt" },
        { kConfigurationDefinitions, "Configuration Definitions.txt", "Configuration Definitions.txt" },
        { kCachedAlarmDefinitions, "Cached Alarm Definitions.txt", "Cached Alarm Definitions.txt" },
    };
    for (const auto& c : cases) {
        // The row before left mode 7 behind.
        m_files.SetCacheMode(0);
        EXPECT_EQ(m_files.GetFileName(c.code), QLatin1String(c.normal)) << c.code;
        // 7 instead of 1 shows that another non-zero value switches the mode on as well.
        m_files.SetCacheMode(7);
        EXPECT_TRUE(m_files.GetCacheMode());
        EXPECT_EQ(m_files.GetFileName(c.code), QLatin1String(c.cached)) << c.code;
    }
}

TEST_F(DefinitionFilesTest, AnUnknownCodeFallsBackToTheAlarmsLoudly)
{
    test::LogCapture capture;
    // Without NDEBUG the block runs in a child process that must die with this text. With NDEBUG
    // it runs in this process, so its log entries reach the capture.
    EXPECT_DEBUG_DEATH(
        {
            m_files.SetCacheMode(1);
            EXPECT_EQ(m_files.GetFileName(50), QStringLiteral("Alarm Definitions.txt"));
            EXPECT_EQ(m_files.FindKind(0xFFFFFFFF), 0);
        },
        "unknown definition kind");
#ifdef NDEBUG
    // One entry comes from GetFileName(50), the other from FindKind(0xFFFFFFFF).
    ASSERT_EQ(capture.WithTitle(QStringLiteral("Unknown definition kind")).size(), 2u);
    EXPECT_EQ(capture.Entries()[0]->GetEntryCode(), kLogErrors);
#endif
}

TEST_F(DefinitionFilesTest, SecretsAreKnownByFileName)
{
    for (const std::uint32_t code : { kUserAccounts, kUserTokens, kTelnetClients, kRemoteDesktops, kSettings })
        EXPECT_TRUE(CDefinitionFiles::HoldsSecrets(m_files.GetFileName(code))) << code;
    // Case does not matter, and neither does a folder in front, with either kind of slash.
    EXPECT_TRUE(CDefinitionFiles::HoldsSecrets(QStringLiteral("user accounts.txt")));
    EXPECT_TRUE(CDefinitionFiles::HoldsSecrets(QStringLiteral("../Remote Desktops.txt")));
    EXPECT_TRUE(CDefinitionFiles::HoldsSecrets(QStringLiteral("..\\User Tokens.txt")));
    EXPECT_FALSE(CDefinitionFiles::HoldsSecrets(m_files.GetFileName(kFileDefinitions)));
    EXPECT_FALSE(CDefinitionFiles::HoldsSecrets(QStringLiteral("Other.txt")));
}

} // namespace definition_files_test
} // namespace tw::definitions
