/*
 * Drives CUnattendedOptions through its whole round trip: Build turns values into text lines,
 * Write stores them, and the constructor taking a path and a codec key reads them back. Most cases
 * work in a fresh temporary folder, with recorders in place of the message boxes and the log, so
 * that what was reported can be checked as well as what was read. Some files come from Write and
 * others are put down byte by byte, to fix how foreign or damaged lines are read. The last test
 * stands apart and checks how the codec key itself is put together.
 */
#include "console/shell/UnattendedOptions.h"

#include "common/security/MachineIdentity.h"
#include "console/core/InstalledSetting.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedBoxes.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tw {
namespace unattended_options_test {

// A fixed moment, so that no result hangs on the clock. Its printed form may still differ with the
// machine's time zone, which is why only the start of the "Created" line is compared.
const QDateTime kCreated = QDateTime::fromSecsSinceEpoch(1797538250);

// The order of the fields matters, since they are destroyed in reverse: m_root is given pointers
// to m_folders and m_presenter and so has to be declared after both.
class UnattendedOptionsTest : public testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void put(const char* name, const QByteArray& bytes) const
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
        // recorded. The file is opened without the Text flag, so the bytes arrive as given, and it
        // is closed when the object goes out of scope, before the test reads it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
    CProgramFolders m_folders;
    test::RecordedBoxes m_presenter;
    ServiceRootRegistration m_root { { .programFolders = &m_folders, .messageBoxes = &m_presenter } };
    test::LogCapture m_log;
};

TEST_F(UnattendedOptionsTest, BuildsTheNineteenLinesInKeyOrder)
{
    CUnattendedOptions options;
    options.Build(QStringLiteral("alice"), QString(), QStringLiteral("auth"), QStringLiteral("7000"),
        QStringLiteral("A session name that is longer than thirty characters"), 1, 0, 1, QString(), 1, 0, 0, 1,
        QStringLiteral("codec"), kCreated);
    const QStringList& lines = options.GetLines();
    // Five header lines (0 to 4), thirteen values (5 to 17) and a closing "#" (18).
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines.mid(0, 3),
        QStringList({ QStringLiteral("#"), QStringLiteral("# Unattended Operation Parameters"), QStringLiteral("#") }));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("# Created: "))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("#"));
    // A short value is padded so that the comments line up. A value too long for the column, such
    // as the 52-character session below, is not cut: its comment moves right after a single blank.
    EXPECT_EQ(lines[5], QStringLiteral("10=alice                          # Username"));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("11=")));
    EXPECT_EQ(lines[6].mid(3, 16).size(), 16) << "an empty password is one block";
    EXPECT_EQ(lines[9], QStringLiteral("14=A session name that is longer than thirty characters # Session"));
    QStringList keys;
    for (const QString& line : lines.mid(5, 13))
        keys.append(line.left(2));
    // The file order is not purely numeric: 20 stands before 19, and 22 before 21. Anyone sorting
    // the keys would change the file.
    EXPECT_EQ(keys,
        QStringList({ QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
            QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"),
            QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("19"), QStringLiteral("22"),
            QStringLiteral("21") }));
    EXPECT_EQ(lines[14], QStringLiteral("20=0                              # Log Rx to Window"));
    EXPECT_EQ(lines[18], QStringLiteral("#"));
}

TEST_F(UnattendedOptionsTest, WrittenFilesReadBackPrivatelyWithoutThePasswordInTheLog)
{
    CUnattendedOptions written;
    // The values are picked to be awkward: a letter outside ASCII and quotation marks in the
    // password, a leading blank in the session, and opposite settings for file and window, so that
    // a swapped pair would show.
    written.Build(QStringLiteral("svc@user"), QStringLiteral("pa\u00dfword \"quoted\""), QStringLiteral("auth.local"),
        QStringLiteral("7000"), QStringLiteral(" Night"), 1, 1, 0, QStringLiteral("/var/log/kor"), 0, 1, 1, 0,
        QStringLiteral("codec"), kCreated);
    ASSERT_TRUE(written.Write(path("Autostart.txt")));
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path("Autostart.txt")).constData(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with set-user, set-group
    // and sticky. 0600 lets the owner alone read and write.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const CUnattendedOptions read(path("Autostart.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("svc@user"));
    EXPECT_EQ(read.GetPassword(), QStringLiteral("pa\u00dfword \"quoted\""));
    EXPECT_EQ(read.GetServerAddress(), QStringLiteral("auth.local"));
    EXPECT_EQ(read.GetServerPort(), QStringLiteral("7000"));
    EXPECT_EQ(read.GetSession(), QStringLiteral(" Night")) << "leading blanks kept";
    EXPECT_EQ(read.GetLogFolder(), QStringLiteral("/var/log/kor"));
    EXPECT_EQ(read.GetLockProgram(), 1);
    EXPECT_EQ(read.GetMinimize(), 1);
    EXPECT_EQ(read.GetServiceHostMode(), 0);
    EXPECT_EQ(read.GetLogRxToFile(), 0);
    EXPECT_EQ(read.GetLogRxToWindow(), 1);
    EXPECT_EQ(read.GetLogTxToFile(), 1);
    EXPECT_EQ(read.GetLogTxToWindow(), 0);
    EXPECT_EQ(read.GetLines(), written.GetLines());

    const auto logged = m_log.WithTitle(QStringLiteral("Unattended Options"));
    // Build, Write and the first read together leave one entry. The second read, under another
    // key, comes after this count was taken.
    ASSERT_EQ(logged.size(), 1U);
    const QString passwordLine = written.GetLines()[6];
    EXPECT_FALSE(logged[0]->GetLines().contains(passwordLine));
    // The mask is eight asterisks although the password has sixteen characters, so the log does
    // not give away its length either.
    EXPECT_TRUE(logged[0]->GetLines().contains(QStringLiteral("11=******** # Password")));

    EXPECT_NE(CUnattendedOptions(path("Autostart.txt"), QStringLiteral("other key")).GetPassword(),
        QStringLiteral("pa\u00dfword \"quoted\""))
        << "the password opens only under its own codec key";
}

TEST_F(UnattendedOptionsTest, ReadingRules)
{
    // Each line breaks or stretches one rule of the format. The last has no line end and carries
    // blanks and a tab after its value, which are trimmed.
    put("odd.txt",
        "# comment only\r\n"
        "10=first # Username\r\n"
        "10=second # Username\r\n" // the last value of a key wins
        "15=7x # Lock Program\r\n" // the number at the start
        "16=yes # Minimize\r\n" // no number: 0
        "12=no comment mark\r\n" // skipped: no "#"
        "13 # x\r\n" // two characters or fewer before " #"
        "99=ignored # Unknown\r\n"
        "14=Shift #2 # Session\r\n" // the comment begins at the last "#"
        "18=/logs   \t # Logfile Directory");
    const CUnattendedOptions read(path("odd.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("second"));
    EXPECT_EQ(read.GetLockProgram(), 7);
    EXPECT_EQ(read.GetMinimize(), 0);
    EXPECT_EQ(read.GetServerAddress(), QString());
    EXPECT_EQ(read.GetServerPort(), QString());
    EXPECT_EQ(read.GetSession(), QStringLiteral("Shift #2"));
    EXPECT_EQ(read.GetLogFolder(), QStringLiteral("/logs"));
}

// A file written by hand on another system, saved with a UTF-8 byte-order
// mark: the mark is no part of the first line, so its value is taken.
TEST_F(UnattendedOptionsTest, AByteOrderMarkBeforeTheFirstValueLineIsNoPartOfIt)
{
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, "\xBF10" would be read as one escape.
    put("marked.txt",
        "\xEF\xBB\xBF"
        "10=operator # Username\r\n12=auth.example # Authorization Server Address");
    const CUnattendedOptions read(path("marked.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("operator"));
    EXPECT_EQ(read.GetServerAddress(), QStringLiteral("auth.example"));
    EXPECT_EQ(read.GetLines().front(), QStringLiteral("10=operator # Username"));
}

TEST_F(UnattendedOptionsTest, ValuesHoldingACommentMarkReadBackWhole)
{
    CUnattendedOptions written;
    // Write adds its own comment after each value, so the last "#" on a line is never the value's.
    // That is what lets "Shift #2 # night" come back whole.
    written.Build(QStringLiteral("ops#1"), QStringLiteral("pass#word"), QStringLiteral("auth"), QStringLiteral("7000"),
        QStringLiteral("Shift #2 # night"), 0, 0, 0, QStringLiteral("/srv/#logs/"), 0, 0, 0, 0, QStringLiteral("codec"),
        kCreated);
    EXPECT_EQ(written.GetSession(), QStringLiteral("Shift #2 # night"));
    ASSERT_TRUE(written.Write(path("Autostart.txt")));
    const CUnattendedOptions read(path("Autostart.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("ops#1"));
    EXPECT_EQ(read.GetPassword(), QStringLiteral("pass#word"));
    EXPECT_EQ(read.GetSession(), QStringLiteral("Shift #2 # night"));
    EXPECT_EQ(read.GetLogFolder(), QStringLiteral("/srv/#logs/"));
    const auto logged = m_log.WithTitle(QStringLiteral("Unattended Options"));
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_TRUE(logged[0]->GetLines().contains(QStringLiteral("11=******** # Password")));
}

TEST_F(UnattendedOptionsTest, PastedValuesKeepTheirFirstLineAndSetNoOtherValue)
{
    // Values pasted with the line ends they were copied with, the later
    // lines looking like other values of the file.
    CUnattendedOptions written;
    // All three kinds of line end occur: "\n", "\r\n" and a lone "\r". Were the session's second
    // line written out, "13=7999" would follow the real port line and win as the last value of its
    // key, so the port check below would fail.
    written.Build(QStringLiteral("ops\n"), QStringLiteral("pw"), QStringLiteral("auth\r\n12=other.example"),
        QStringLiteral("7000"), QStringLiteral("Night\r13=7999"), 0, 0, 0, QStringLiteral("/logs"), 0, 0, 0, 0,
        QStringLiteral("codec"), kCreated);
    ASSERT_TRUE(written.Write(path("Autostart.txt")));
    const CUnattendedOptions read(path("Autostart.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QStringLiteral("ops"));
    EXPECT_EQ(read.GetServerAddress(), QStringLiteral("auth"));
    EXPECT_EQ(read.GetServerPort(), QStringLiteral("7000"));
    EXPECT_EQ(read.GetSession(), QStringLiteral("Night"));
}

TEST_F(UnattendedOptionsTest, AMissingFileIsReportedAndLeavesEverythingEmpty)
{
    const CUnattendedOptions read(path("missing.txt"), QStringLiteral("codec"));
    EXPECT_EQ(read.GetUserName(), QString());
    EXPECT_EQ(read.GetLockProgram(), 0);
    EXPECT_TRUE(read.GetLines().isEmpty());
    // One box is recorded for the failed read; construction itself still succeeds, with empty
    // texts and zero numbers.
    EXPECT_EQ(m_presenter.boxes().size(), 1);
}

TEST(UnattendedCodecKeyTest, InstalledTextAndMachineIdentity)
{
    testsupport::TempFolder folder("tw-unattended");
    const registry::Registry machine(folder.path().string());
    security::MachineIdentitySources sources;
    // One made-up adapter replaces the machine's own, so the expected key is the same wherever the
    // test runs.
    sources.adapters = [] {
        return std::optional<std::vector<hostinfo::NetworkAdapter>>(
            std::vector<hostinfo::NetworkAdapter> { { "eth0", "Ethernet", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E } } });
    };
    sources.registry = machine;
    security::CMachineIdentity identity(sources);
    // With no text installed, a built-in text is used. The adapter's address follows it directly,
    // as hex pairs joined by hyphens.
    EXPECT_EQ(CUnattendedOptions::GetCodecKey(machine, identity), QStringLiteral("KOR Unattend00-1A-2B-3C-4D-5E"));

    ASSERT_TRUE(machine.createKey(kInstallationKeyPath));
    ASSERT_TRUE(machine.setString(kInstallationKeyPath, CUnattendedOptions::kCodecTextName, "site text"));
    // The same registry and identity objects now give another key, so the text is looked up at
    // each call and not remembered from the first.
    EXPECT_EQ(CUnattendedOptions::GetCodecKey(machine, identity), QStringLiteral("site text00-1A-2B-3C-4D-5E"));
}

} // namespace unattended_options_test
} // namespace tw
