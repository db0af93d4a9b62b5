#pragma once
// What the tests of the archive, playback and security databases share:
// each test runs once on SQLite (data sources the databases define
// themselves in the private ODBC configuration) and on a private PostgreSQL
// through each of psqlODBC's drivers, the Unicode one and the ANSI one
// (one server per test suite, one fresh database per test, sorting texts by
// English rules as most servers do; skipped with the reason when no server
// programs are installed). Stored values are read back
// with the sqlite3 and psql tools.

#include "console/archive/ArchiveNotice.h"
#include "console/archive/CODBCArchive.h"
#include "console/archive/CODBCLookup.h"
#include "console/archive/CODBCPlayback.h"
#include "console/archive/CODBCSecurity.h"
#include "console/core/ProgramFolders.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/messages/ReceiverRegistry.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tw::archive::test {

enum class Backend { Sqlite, Postgres, PostgresAnsi };

std::string BackendName(const testing::TestParamInfo<Backend>& info);

// A text whose 255th UTF-16 unit starts "é", "ß", a CJK character or an
// emoji, and what a 255-unit column keeps of it (UTF-8, as the tools print).
struct ColumnCut {
    QString text;
    std::string stored;
};
std::vector<ColumnCut> ColumnCuts();

// Counts the "RegisteredMessage::Archive" events it receives, and whether
// any came on another thread than its own.
class ArchiveReceiver : public QObject {
public:
    bool event(QEvent* event) override;
    int Count() const { return m_count.load(); }
    bool OnlyOwnThread() const { return !m_foreign.load(); }

private:
    std::atomic<int> m_count { 0 };
    std::atomic<bool> m_foreign { false };
};

class ArchiveDatabaseFixture : public testing::TestWithParam<Backend> {
protected:
    static void TearDownTestSuite();

    void SetUp() override;
    void TearDown() override;

    // The data source name the settings give for a role ("Archive",
    // "Playback", "Security"): on SQLite undefined until the database
    // defines it, on PostgreSQL defined over the test's own database.
    QString SourceName(const QString& role) const;
    DatabaseServices Services(const QString& role);
    ArchiveSources Sources();
    CODBCArchive& Archive();
    CODBCPlayback& Playback();
    CODBCSecurity& Security();

    // The output of one statement run by the backend's command-line tool on
    // the role's database: rows on lines, columns joined by "|".
    std::string Query(const QString& role, const std::string& sql);
    // The tool's expression for a column's bytes as upper-case hex.
    std::string Hex(const std::string& column) const;
    // The tool's list of the role's tables, upper case, one per line, sorted.
    std::string Tables(const QString& role);
    // The number of entries logged so far whose title starts with `prefix`.
    int Logged(const QString& prefix);

    // Through either psqlODBC driver.
    bool IsPostgres() const { return GetParam() != Backend::Sqlite; }
    // PostgreSQL only: the suite's server stops, ending every connection to
    // it, and starts again on its port.
    bool RestartServer(std::string& error);

    tw::test::LogCapture m_log;
    definitions::test::FixedClock m_clock { QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)) };
    shell::ReceiverRegistry m_receivers;
    ArchiveReceiver m_receiver;
    ArchiveNotice m_notice { m_receivers };
    CProgramFolders m_folders;
    CODBCLookup m_lookup;
    std::string m_suffix;

private:
    std::unique_ptr<CODBCArchive> m_archive;
    std::unique_ptr<CODBCPlayback> m_playback;
    std::unique_ptr<CODBCSecurity> m_security;
};

} // namespace tw::archive::test
