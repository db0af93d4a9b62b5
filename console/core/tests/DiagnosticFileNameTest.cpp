#include "console/core/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tw {
namespace diagnostic_file_name_test {

class DiagnosticFileNameTest : public testing::Test {
protected:
    void touch(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
    QDate m_today { 2024, 3, 5 };
    CDiagnosticLog m_log { [this] { return QDateTime(m_today, QTime(23, 59, 0)); }, QString() };
};

TEST_F(DiagnosticFileNameTest, NamesTheFileAfterTodayWithTheDayInTwoPlaces)
{
    m_log.SetDiagnosticLogOptions(true, true, true, true, m_dir.path() + QStringLiteral("/"));
    EXPECT_EQ(m_log.GetDiagnosticLogFileName(), m_dir.path() + QStringLiteral("/Diagnostic Logfile  5-Mar-2024.txt"));
    m_today = QDate(2024, 12, 25);
    EXPECT_EQ(m_log.GetDiagnosticLogFileName(), m_dir.path() + QStringLiteral("/Diagnostic Logfile 25-Dec-2024.txt"));
}

TEST_F(DiagnosticFileNameTest, TheFirstRequestOfADayDeletesFilesOlderThanSevenDays)
{
    touch(QStringLiteral("Diagnostic Logfile 25-Feb-2024.txt")); // 9 days before 5 March 2024
    touch(QStringLiteral("Diagnostic Logfile 26-Feb-2024.txt")); // 8 days
    touch(QStringLiteral("Diagnostic Logfile 27-Feb-2024.txt")); // 7 days
    touch(QStringLiteral("Diagnostic Logfile  4-Mar-2024.txt"));
    touch(QStringLiteral("Diagnostic Logfile old.txt"));
    touch(QStringLiteral("Other 01-Jan-2020.txt"));
    m_log.SetDiagnosticLogOptions(true, true, true, true, m_dir.path());

    m_log.GetDiagnosticLogFileName();
    EXPECT_EQ(files(),
        (QStringList { QStringLiteral("Diagnostic Logfile  4-Mar-2024.txt"),
            QStringLiteral("Diagnostic Logfile 27-Feb-2024.txt"), QStringLiteral("Diagnostic Logfile old.txt"),
            QStringLiteral("Other 01-Jan-2020.txt") }));

    // Later requests of the same day leave old files alone; the next day cleans again.
    touch(QStringLiteral("Diagnostic Logfile 01-Jan-2024.txt"));
    m_log.GetDiagnosticLogFileName();
    EXPECT_TRUE(files().contains(QStringLiteral("Diagnostic Logfile 01-Jan-2024.txt")));
    m_today = m_today.addDays(1);
    m_log.GetDiagnosticLogFileName();
    EXPECT_EQ(files(),
        (QStringList { QStringLiteral("Diagnostic Logfile  4-Mar-2024.txt"),
            QStringLiteral("Diagnostic Logfile old.txt"), QStringLiteral("Other 01-Jan-2020.txt") }));
}

// Only names the console writes are its files: a file that differs from
// them in the case of the name's fixed parts is another's, whatever its date.
TEST_F(DiagnosticFileNameTest, FilesNamedOtherwiseThanTheConsoleWritesThemStay)
{
    const QStringList others { QStringLiteral("diagnostic logfile 25-Feb-2024.txt"),
        QStringLiteral("DIAGNOSTIC LOGFILE 25-Feb-2024.txt"), QStringLiteral("Diagnostic Logfile 25-Feb-2024.TXT") };
    for (const QString& name : others)
        touch(name);
    touch(QStringLiteral("Diagnostic Logfile 25-Feb-2024.txt"));
    m_log.SetDiagnosticLogOptions(true, true, true, true, m_dir.path());

    m_log.GetDiagnosticLogFileName();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(files(), expected);
}

// A log folder of "" or "/" puts the files at the root: the clean-up looks
// there too, never in the working folder, whose old files are not the log's.
TEST_F(DiagnosticFileNameTest, AnEmptyLogFolderCleansNoOtherFolder)
{
    touch(QStringLiteral("Diagnostic Logfile 25-Feb-2024.txt"));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    for (const QString& folder : { QString(), QStringLiteral("/") }) {
        SCOPED_TRACE(folder.toStdString());
        CDiagnosticLog log([this] { return QDateTime(m_today, QTime(23, 59, 0)); }, QString());
        log.SetDiagnosticLogOptions(true, true, true, true, folder);
        EXPECT_EQ(log.GetDiagnosticLogFileName(), QStringLiteral("/Diagnostic Logfile  5-Mar-2024.txt"));
        EXPECT_EQ(files(), QStringList { QStringLiteral("Diagnostic Logfile 25-Feb-2024.txt") });
    }
    ASSERT_TRUE(QDir::setCurrent(working));
}

} // namespace diagnostic_file_name_test
} // namespace tw
