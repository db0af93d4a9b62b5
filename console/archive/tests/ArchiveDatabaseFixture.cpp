/*
 * Gives each test its own source names and database objects, and reads stored values back through
 * a separate tool process. SetUp takes the next number early, because source names and the
 * PostgreSQL database name are built from it. The first PostgreSQL test starts a server that later
 * ones reuse, and a failed start is remembered. The archive, playback and security objects are
 * made at their first use and are not opened here, so a test calls Open() itself. TearDown
 * destroys them; the end of the suite stops the server.
 */
#include "console/archive/tests/ArchiveDatabaseFixture.h"

#include "console/archive/tests/ArchiveOdbcFolder.h"
#include "console/messages/MessageRegistry.h"
#include "testing/PostgresServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace tw::archive::test {
using namespace Qt::StringLiterals;

namespace archive_database_fixture {

// The suite's server, started by the first PostgreSQL test and stopped
// when the suite ends.
std::unique_ptr<testsupport::PostgresServer>& server()
{
    static std::unique_ptr<testsupport::PostgresServer> running;
    return running;
}

// Why no server could be started. SetUp tries a start only while this is empty, and nothing here
// clears it, so after one failure the later PostgreSQL tests skip with the same reason.
std::string& serverFailure()
{
    static std::string failure;
    return failure;
}

// Cuts one value out of the server's "Key=value;" text: in "Server=h;Port=5433;Uid=u" the key
// "Port" gives "5433", and "Uid", with no ";" after it, gives the rest of the text. The server
// must be running and the key present.
std::string connectValue(const std::string& key)
{
    const std::string connect = server()->connectString();
    const size_t start = connect.find(key + "=") + key.size() + 1;
    return connect.substr(start, connect.find(';', start) - start);
}

QString psqlProgram()
{
    const QString installed
        = QString::fromStdString(testsupport::PostgresServer::findPrograms()) + QStringLiteral("/psql");
    return QFileInfo::exists(installed) ? installed : QStringLiteral("psql");
}

// Error output follows the trimmed standard output, so a failed statement shows its message in a
// test's comparison instead of passing for an empty result. The wait ends after 60 seconds.
std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed().toStdString() + process.readAllStandardError().toStdString();
}

int& testNumber()
{
    static int number = 0;
    return number;
}

} // namespace archive_database_fixture

using namespace archive_database_fixture;

std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    switch (info.param) {
    case Backend::Sqlite:
        return "Sqlite";
    case Backend::Postgres:
        return "Postgres";
    case Backend::PostgresAnsi:
        return "PostgresAnsi";
    }
    return "";
}

std::vector<ColumnCut> ColumnCuts()
{
    std::vector<ColumnCut> cuts;
    // The first three characters take one UTF-16 unit, so 254 + 1 fills the 255 and they stay. The
    // emoji takes two, 254 + 2 = 256, so it must go whole and 254 letters remain.
    for (const auto& [character, stored] : { std::pair { u"é", "é" }, { u"ß", "ß" }, { u"文", "文" }, { u"😀", "" } })
        cuts.push_back({ QString(254, u'a') + QString::fromUtf16(character) + QStringLiteral("tail"),
            std::string(254, 'a') + stored });
    return cuts;
}

bool ArchiveReceiver::event(QEvent* event)
{
    if (event->type() == shell::MessageRegistry::type(shell::RegisteredMessage::Archive)) {
        // An event sent directly from another thread runs on that thread, which is why both fields
        // are atomic.
        if (QThread::currentThread() != thread()) {
            m_foreign = true;
        }
        ++m_count;
        return true;
    }
    return QObject::event(event);
}

void ArchiveDatabaseFixture::TearDownTestSuite()
{
    if (server()) {
        server()->stop();
        server().reset();
    }
}

void ArchiveDatabaseFixture::SetUp()
{
    sharedOdbcFolder();
    ASSERT_TRUE(m_folders.Init());
    m_suffix = std::to_string(++testNumber());
    m_notice.SetReceiver(m_receivers.add(&m_receiver));
    if (!IsPostgres()) {
        return;
    }
    if (!server() && serverFailure().empty()) {
        auto started = std::make_unique<testsupport::PostgresServer>();
        if (testsupport::PostgresServer::findPrograms().empty()) {
            serverFailure() = "no PostgreSQL server programs are installed";
        } else if (started->start(serverFailure())) {
            server() = std::move(started);
        }
    }
    // The skip returns from SetUp before psql is run; connectValue would have no server to ask.
    if (!server()) {
        GTEST_SKIP() << "No PostgreSQL server for this test: " << serverFailure();
    }
    const std::string database = "t" + m_suffix;
    const std::string driver = GetParam() == Backend::PostgresAnsi ? "PostgreSQL ANSI" : "PostgreSQL Unicode";
    // A server set up in an English locale sorts texts by that language's
    // rules, not by their characters' numbers as SQLite does: each test's
    // database sorts so through ICU, or as the cluster does where the server
    // has no ICU.
    const auto create = [&](const std::string& options) {
        return run(psqlProgram(),
            { u"-h"_s, QString::fromStdString(connectValue("Server")), u"-p"_s,
                QString::fromStdString(connectValue("Port")), u"-U"_s, QString::fromStdString(connectValue("Uid")),
                u"-d"_s, u"postgres"_s, u"-c"_s, QString::fromStdString("CREATE DATABASE " + database + options) });
    };
    // PostgreSQL accepts a locale other than the template's only with template0. On success psql
    // prints the command's name alone, so other output, a warning included, leads to the plain
    // statement.
    if (create(" TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'en-US' LOCALE 'C.UTF-8'") != "CREATE DATABASE") {
        create("");
    }
    for (const char* role : { "Archive", "Playback", "Security" }) {
        addDataSource(systemDataSourcesFile(), SourceName(QString::fromLatin1(role)).toStdString(),
            "Driver=" + driver + "\nServername=" + connectValue("Server") + "\nPort=" + connectValue("Port")
                + "\nDatabase=" + database + "\nUsername=" + connectValue("Uid") + "\n");
    }
}

bool ArchiveDatabaseFixture::RestartServer(std::string& error)
{
    return server() && server()->restart(error);
}

void ArchiveDatabaseFixture::TearDown()
{
    m_archive.reset();
    m_playback.reset();
    m_security.reset();
}

// For example "lite Archive 3" or "pg Playback 4". Both PostgreSQL drivers give "pg"; the test
// number keeps their names apart.
QString ArchiveDatabaseFixture::SourceName(const QString& role) const
{
    return QStringLiteral("%1 %2 %3").arg(IsPostgres() ? u"pg"_s : u"lite"_s, role, QString::fromStdString(m_suffix));
}

DatabaseServices ArchiveDatabaseFixture::Services(const QString& role)
{
    const QString name = SourceName(role);
    return { m_clock, m_notice, [name] { return name; } };
}

// Fixed answers that tests can expect in stored rows: the user of an action becomes "process on
// console-pc as admin", and "alpha" alone has an address.
ArchiveSources ArchiveDatabaseFixture::Sources()
{
    return { [] { return u"process"_s; }, [] { return u"console-pc"_s; }, [] { return u"admin"_s; },
        [](const QString& server) { return server == u"alpha"_s ? u"10.0.0.1"_s : QString(); } };
}

CODBCArchive& ArchiveDatabaseFixture::Archive()
{
    if (!m_archive) {
        m_archive = std::make_unique<CODBCArchive>(m_lookup, m_folders, Services(u"Archive"_s), Sources());
    }
    return *m_archive;
}

CODBCPlayback& ArchiveDatabaseFixture::Playback()
{
    if (!m_playback) {
        m_playback = std::make_unique<CODBCPlayback>(m_lookup, m_folders, Services(u"Playback"_s));
    }
    return *m_playback;
}

CODBCSecurity& ArchiveDatabaseFixture::Security()
{
    if (!m_security) {
        m_security = std::make_unique<CODBCSecurity>(m_lookup, m_folders, Services(u"Security"_s));
    }
    return *m_security;
}

// With -A and -t psql drops alignment, headings and row counts, so its output has the form of
// sqlite3's default. The role picks the SQLite file; on PostgreSQL the three roles share the
// test's one database.
std::string ArchiveDatabaseFixture::Query(const QString& role, const std::string& sql)
{
    if (IsPostgres()) {
        return run(psqlProgram(),
            { u"-h"_s, QString::fromStdString(connectValue("Server")), u"-p"_s,
                QString::fromStdString(connectValue("Port")), u"-U"_s, QString::fromStdString(connectValue("Uid")),
                u"-d"_s, QString::fromStdString("t" + m_suffix), u"-At"_s, u"-c"_s, QString::fromStdString(sql) });
    }
    const QString file = m_folders.GetCommonWorkFolder() + u'/' + SourceName(role) + u".db"_s;
    return run(u"sqlite3"_s, { file, QString::fromStdString(sql) });
}

// PostgreSQL's encode writes lower-case hex, SQLite's hex writes upper-case.
std::string ArchiveDatabaseFixture::Hex(const std::string& column) const
{
    return IsPostgres() ? "upper(encode(" + column + ", 'hex'))" : "hex(" + column + ")";
}

// PostgreSQL keeps unquoted table names in lower case, hence the upper() in both statements.
std::string ArchiveDatabaseFixture::Tables(const QString& role)
{
    const std::string listed = IsPostgres()
        ? Query(role, "SELECT upper(tablename) FROM pg_tables WHERE schemaname = 'public' ORDER BY 1")
        : Query(role, "SELECT upper(name) FROM sqlite_master WHERE type = 'table' ORDER BY 1");
    return listed;
}

int ArchiveDatabaseFixture::Logged(const QString& prefix)
{
    int count = 0;
    for (const auto& entry : m_log.Entries()) {
        count += entry->GetTitle().startsWith(prefix) ? 1 : 0;
    }
    return count;
}

} // namespace tw::archive::test
