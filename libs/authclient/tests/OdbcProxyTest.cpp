// The ODBC proxy of the real server, driven through the client library, on a
// private unixODBC configuration with the SQLite driver.

#include "libs/authclient/tests/ClientServerFixture.h"
#include "libs/authclient/tests/OdbcProxyClient.h"

#include "authserver/LandlockConfinement.h"
#include "authserver/OdbcWorker.h"
#include "authserver/tests/AuthTestClient.h"
#include "testing/AccountSwitch.h"
#include "testing/ChildProcess.h"
#include "testing/HostProcesses.h"
#include "testing/Loopback.h"
#include "testing/StarterSignals.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <thread>

namespace tw::authclient::testing {
namespace odbc_proxy_test {

namespace fs = std::filesystem;

constexpr const char* kDsn = "tarnwell_test";
constexpr const char* kSequenceError = "Read lock not held; call sequence error.";

// A second, independent copy of the client library in this process: its own
// connection, as another program would have.
class SecondLibrary {
public:
    explicit SecondLibrary(const fs::path& folder)
    {
        const fs::path copy = folder / "libKORAuthSvr001-second.so";
        fs::copy_file(TW_AUTHCLIENT_LIBRARY, copy);
        m_handle = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            return;
        connect = reinterpret_cast<int (*)(const char*, uint16_t)>(::dlsym(m_handle, "KORAuthSvrConnect"));
        disconnect = reinterpret_cast<void (*)()>(::dlsym(m_handle, "KORAuthSvrDisconnect"));
        send = reinterpret_cast<SendOdbcRequest>(::dlsym(m_handle, "KORAuthSvrSendODBCRequest"));
        free = reinterpret_cast<FreeString>(::dlsym(m_handle, "KORAuthSvrFreeString"));
    }
    ~SecondLibrary()
    {
        if (m_handle)
            ::dlclose(m_handle);
    }
    bool Loaded() const { return connect && disconnect && send && free; }

    int (*connect)(const char*, uint16_t) = nullptr;
    void (*disconnect)() = nullptr;
    SendOdbcRequest send = nullptr;
    FreeString free = nullptr;

private:
    void* m_handle = nullptr;
};

// A database server that lets the driver log on and then answers nothing:
// it speaks PostgreSQL's start-up (no encryption, no password, the
// parameters the driver asks about) and then reads without replying until
// the object goes.
class StalledDatabaseServer {
public:
    StalledDatabaseServer()
        : m_listener(testsupport::listenLoopback())
        , m_thread([this] { serve(); })
    {
    }
    ~StalledDatabaseServer()
    {
        ::shutdown(m_listener.socket.get(), SHUT_RDWR);
        ::shutdown(m_client.load(), SHUT_RDWR);
        m_thread.join();
    }
    std::uint16_t Port() const { return m_listener.port; }

private:
    static std::string be32(std::uint32_t value)
    {
        return { static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value) };
    }
    static std::string message(char type, const std::string& body)
    {
        return type + be32(static_cast<std::uint32_t>(body.size() + 4)) + body;
    }
    static std::string parameter(const std::string& name, const std::string& value)
    {
        return message('S', name + '\0' + value + '\0');
    }

    void serve()
    {
        const UniqueFd client(::accept(m_listener.socket.get(), nullptr, nullptr));
        if (!client.isValid())
            return;
        m_client = client.get();
        for (;;) {
            unsigned char start[8];
            if (!testsupport::receiveAll(client.get(), start, sizeof start))
                return;
            const std::uint32_t length = (start[0] << 24u) | (start[1] << 16u) | (start[2] << 8u) | start[3];
            if (length == 8) {
                // An encryption request: refused, the start-up follows.
                testsupport::sendAll(client.get(), "N", 1);
                continue;
            }
            std::string rest(length - 8, '\0');
            if (!testsupport::receiveAll(client.get(), rest.data(), rest.size()))
                return;
            break;
        }
        const std::string logon = message('R', be32(0)) + parameter("server_version", "14.0")
            + parameter("server_encoding", "UTF8") + parameter("client_encoding", "UTF8")
            + parameter("standard_conforming_strings", "on") + parameter("DateStyle", "ISO, MDY")
            + parameter("integer_datetimes", "on") + message('K', be32(1) + be32(2)) + message('Z', "I");
        testsupport::sendAll(client.get(), logon.data(), logon.size());
        // Reads until the driver or the test ends the connection.
        char drain[4096];
        while (::recv(client.get(), drain, sizeof drain, 0) > 0) { }
    }

    testsupport::ListeningSocket m_listener;
    std::atomic<int> m_client { -1 };
    std::thread m_thread;
};

// The processes the server started: its worker, when one runs.
std::vector<pid_t> WorkersOf(pid_t server)
{
    std::vector<pid_t> workers;
    for (const tw::testsupport::HostProcess& process : tw::testsupport::hostProcesses()) {
        if (process.parent == server)
            workers.push_back(process.pid);
    }
    return workers;
}

class OdbcProxyTest : public ClientServerFixture {
protected:
    void SetUp() override
    {
        const fs::path folder = m_server.Folder().path();
        m_server.Folder().write("odbc/odbcinst.ini",
            "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n"
            "Setup=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nThreading=2\n");
        m_server.Folder().write("odbc/odbc.ini",
            std::string("[") + kDsn + "]\nDriver=SQLite3\nDescription=Proxy test\nDatabase=" + DatabaseFile() + "\n");
        m_server.Folder().write("databases/.keep", "");
        m_server.Folder().write("home/.keep", "");
        m_environment.set("ODBCSYSINI", (folder / "odbc").string());
        m_environment.set("HOME", (folder / "home").string());
        m_environment.set("XDG_DATA_HOME", (folder / "data").string());
        m_environment.set("TW_EXTENSION_PROBE_MARKER", ProbeMarker().string());
        ClientServerFixture::SetUp();
        ASSERT_EQ(KORAuthSvrAutoConnect(), 1) << KORAuthSvrGetLastError();
    }

    // The data source's database, in a folder of its own beside the server's.
    std::string DatabaseFile() const { return (m_server.Folder().path() / "databases/test.db").string(); }
    // The file the extension probe makes when it is loaded: in the data
    // source's folder, where the worker may write.
    fs::path ProbeMarker() const { return m_server.Folder().path() / "databases/probe-loaded"; }

    // A table "people" (name, age) with Ann (31) and Bob (no age).
    void CreatePeople()
    {
        const OdbcAnswer created = CallOdbc(4, { kDsn, "", "people", "name=varchar=40 age=integer" });
        ASSERT_EQ(created.result, 1) << created.text;
        EXPECT_EQ(created.Entries(0).at(0).rfind("CREATE TABLE", 0), 0u) << created.Entries(0).at(0);
        const OdbcAnswer added
            = CallOdbc(1, { kDsn, "", "people", List({ "name=Ann", "age=31", "@", "name=Bob", "age=" }) });
        ASSERT_EQ(added.result, 1) << added.text;
    }
};

TEST_F(OdbcProxyTest, ListsTheServersDataSources)
{
    const OdbcAnswer system = CallOdbc(12, { "system" });
    ASSERT_TRUE(system.arrived) << KORAuthSvrGetLastError();
    EXPECT_EQ(system.result, 1) << system.text;
    EXPECT_EQ(system.Entries(0), std::vector<std::string> { kDsn });
    EXPECT_EQ(system.Entries(1), std::vector<std::string> { "SQLite3" });

    const OdbcAnswer user = CallOdbc(12, { "user" });
    EXPECT_EQ(user.result, 0);
    EXPECT_EQ(user.outputs[0], std::string(2, '\0'));

    const OdbcAnswer wrong = CallOdbc(12, { "bogus" });
    EXPECT_EQ(wrong.result, -1);
    EXPECT_EQ(wrong.text, "Type must be \"user\" or \"system\".");
}

TEST_F(OdbcProxyTest, DataSourcesNamedBeyondAsciiAreListedAsWritten)
{
    const std::string name = "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80";
    m_server.Folder().write("odbc/odbc.ini",
        std::string("[") + kDsn + "]\nDriver=SQLite3\nDatabase=" + DatabaseFile() + "\n[" + name
            + "]\nDriver=SQLite3\nDatabase=" + DatabaseFile() + "\n");
    const OdbcAnswer system = CallOdbc(12, { "system" });
    EXPECT_EQ(system.result, 2) << system.text;
    EXPECT_EQ(system.Entries(0), (std::vector<std::string> { kDsn, name }));
    EXPECT_EQ(system.Entries(1), (std::vector<std::string> { "SQLite3", "SQLite3" }));
}

TEST_F(OdbcProxyTest, CreatesFillsAndQueriesATable)
{
    CreatePeople();
    const OdbcAnswer exists = CallOdbc(14, { kDsn, "", "people", "age = 31" });
    EXPECT_EQ(exists.result, 1) << exists.text;
    EXPECT_EQ(CallOdbc(14, { kDsn, "", "people", "age = 99" }).result, 0);

    ASSERT_EQ(CallOdbc(4, { kDsn, "", "pets", "name=varchar=20" }).result, 1);
    const OdbcAnswer tables = CallOdbc(13, { kDsn, "" });
    ASSERT_EQ(tables.result, 2) << tables.text;
    EXPECT_EQ(tables.Entries(0), (std::vector<std::string> { "people", "pets" }));
    // Empty qualifiers, owners and remarks arrive as two empty entries each.
    for (std::size_t slot = 1; slot < 5; ++slot)
        EXPECT_EQ(tables.Entries(slot).size(), 2u) << slot;

    const OdbcAnswer columns = CallOdbc(11, { kDsn, "", "people" });
    ASSERT_EQ(columns.result, 2) << columns.text;
    EXPECT_EQ(columns.Entries(0), (std::vector<std::string> { "name", "age" }));
    for (std::size_t slot = 1; slot < 12; ++slot)
        EXPECT_EQ(columns.Entries(slot).size(), 2u) << slot;

    EXPECT_EQ(CallOdbc(7, { kDsn, "", "INSERT INTO people (name, age) VALUES ('Cy', 5)" }).result, 1);
    EXPECT_EQ(CallOdbc(16, { kDsn, "", "people", "name = 'Cy'", List({ "age=6" }) }).result, 1);
    EXPECT_EQ(CallOdbc(14, { kDsn, "", "people", "age = 6" }).result, 1);
    EXPECT_EQ(CallOdbc(6, { kDsn, "", "people", "name", List({ "Cy" }) }).result, 1);
    EXPECT_EQ(CallOdbc(14, { kDsn, "", "people", "name = 'Cy'" }).result, 0);
    EXPECT_EQ(CallOdbc(22, { kDsn, "", "people", "age = 31", List({ "age=32" }) }).result, 1);
    EXPECT_EQ(CallOdbc(5, { kDsn, "", "people", "age = 32" }).result, 1);
    EXPECT_EQ(CallOdbc(14, { kDsn, "", "people", "name = 'Ann'" }).result, 0);

    const OdbcAnswer info = CallOdbc(9, { kDsn, "0" });
    EXPECT_EQ(info.result, 19) << info.text;
    EXPECT_EQ(info.Entries(0).size(), 19u);
    EXPECT_EQ(info.Entries(1).size(), 19u);
    EXPECT_GT(CallOdbc(15, { kDsn, "" }).Entries(0).size(), 3u);
}

TEST_F(OdbcProxyTest, ADriversErrorTextArrivesInUtf8)
{
    // Failing calls on a table whose name the driver's message repeats.
    const std::string table = "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80";
    const std::string missing = "no such table: " + table + " (1)";
    const struct {
        std::uint32_t op;
        std::vector<std::string> parameters;
        std::string text;
    } cases[] = {
        { 7, { kDsn, "", "SELECT * FROM \"" + table + "\"" },
            "SQL Error - [Failed to Execute SQL Statement - " + missing + "]" },
        { 20, { kDsn, "", "SELECT * FROM \"" + table + "\"", "" }, missing },
        { 14, { kDsn, "", "\"" + table + "\"", "a = 1" }, missing },
    };
    for (const auto& c : cases) {
        const OdbcAnswer answer = CallOdbc(c.op, c.parameters);
        EXPECT_EQ(answer.result, 0) << c.op;
        EXPECT_EQ(answer.text, c.text) << c.op;
    }
}

TEST_F(OdbcProxyTest, DataSourceInformationNamesADatabaseBeyondAsciiAsWritten)
{
    const std::string file
        = (m_server.Folder().path() / "databases" / "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80.db").string();
    m_server.Folder().write("odbc/odbc.ini", std::string("[") + kDsn + "]\nDriver=SQLite3\nDatabase=" + file + "\n");
    const OdbcAnswer info = CallOdbc(9, { kDsn, "0" });
    ASSERT_EQ(info.result, 19) << info.text;
    const std::vector<std::string> labels = info.Entries(0);
    const std::vector<std::string> values = info.Entries(1);
    ASSERT_EQ(values.size(), labels.size());
    std::map<std::string, std::string> shown;
    for (std::size_t i = 0; i < labels.size(); ++i)
        shown[labels[i]] = values[i];
    EXPECT_EQ(shown["Database name"], file);
    EXPECT_EQ(shown["Server name"], file);
    EXPECT_EQ(shown["Data source name"], kDsn);
}

TEST_F(OdbcProxyTest, ReadLoop)
{
    CreatePeople();
    EXPECT_EQ(CallOdbc(19, {}).text, kSequenceError);
    const OdbcAnswer prepared = CallOdbc(20, { kDsn, "", "people", "" });
    ASSERT_EQ(prepared.result, 1) << prepared.text;

    const OdbcAnswer columns = CallOdbc(17, {});
    EXPECT_EQ(columns.Entries(0), std::vector<std::string> { "2" });
    EXPECT_EQ(columns.outputs[0], std::string("2\0\0", 3));
    EXPECT_EQ(columns.Entries(1), (std::vector<std::string> { "[name]", "[age]" }));

    const OdbcAnswer ann = CallOdbc(19, {});
    EXPECT_EQ(ann.Entries(0), (std::vector<std::string> { "Ann", "31" }));
    // Bob's age is NULL: the empty last value still arrives.
    const OdbcAnswer bob = CallOdbc(19, {});
    EXPECT_EQ(bob.Entries(0), (std::vector<std::string> { "Bob", "" }));
    const OdbcAnswer end = CallOdbc(19, {});
    EXPECT_EQ(end.result, 0);
    EXPECT_EQ(end.text, "No more records.");

    ASSERT_EQ(CallOdbc(20, { kDsn, "", "select name, age from people order by name desc", "" }).result, 1);
    const OdbcAnswer rows = CallOdbc(21, {});
    EXPECT_EQ(rows.Entries(0), (std::vector<std::string> { "Bob", "", "Ann", "31" }));
    EXPECT_EQ(rows.Entries(1), std::vector<std::string> { "2" });
    EXPECT_EQ(CallOdbc(18, {}).result, 1);
    EXPECT_EQ(CallOdbc(21, {}).text, kSequenceError);
}

TEST_F(OdbcProxyTest, TheReadLoopNamesColumnsBeyondAsciiAsCreated)
{
    const std::string name = "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80";
    ASSERT_EQ(CallOdbc(7, { kDsn, "", "CREATE TABLE t (\"" + name + "\" INTEGER, plain INTEGER)" }).result, 1);
    const OdbcAnswer prepared = CallOdbc(20, { kDsn, "", "t", "" });
    ASSERT_EQ(prepared.result, 1) << prepared.text;
    const OdbcAnswer columns = CallOdbc(17, {});
    EXPECT_EQ(columns.Entries(0), std::vector<std::string> { "2" });
    EXPECT_EQ(columns.Entries(1), (std::vector<std::string> { "[" + name + "]", "[plain]" }));
    EXPECT_EQ(CallOdbc(18, {}).result, 1);
}

TEST_F(OdbcProxyTest, TwoConnectionsTakeTurnsWithTheReadLoop)
{
    CreatePeople();
    SecondLibrary second(m_server.Folder().path());
    ASSERT_TRUE(second.Loaded()) << ::dlerror();
    ASSERT_EQ(second.connect("127.0.0.1", m_server.Port()), 1);

    ASSERT_EQ(CallOdbc(20, { kDsn, "", "people", "" }).result, 1);
    std::atomic<bool> secondReturned { false };
    auto secondPrepare = std::async(std::launch::async, [&] {
        const OdbcAnswer answer = CallOdbc(20, { kDsn, "", "people", "age IS NULL" }, second.send, second.free);
        secondReturned = true;
        return answer;
    });
    // While the second connection waits for the lock, the first is served.
    EXPECT_EQ(CallOdbc(19, {}).Entries(0), (std::vector<std::string> { "Ann", "31" }));
    EXPECT_EQ(CallOdbc(12, { "system" }).result, 1);
    EXPECT_FALSE(secondReturned);
    EXPECT_EQ(CallOdbc(18, {}).result, 1);

    const OdbcAnswer secondPrepared = secondPrepare.get();
    EXPECT_EQ(secondPrepared.result, 1) << secondPrepared.text;
    EXPECT_EQ(CallOdbc(19, {}, second.send, second.free).Entries(0), (std::vector<std::string> { "Bob", "" }));
    EXPECT_EQ(CallOdbc(19, {}).text, kSequenceError);

    // The columns are the read loop's too: none of another connection's cursor.
    const OdbcAnswer othersColumns = CallOdbc(17, {});
    EXPECT_EQ(othersColumns.result, 0);
    EXPECT_EQ(othersColumns.text, kSequenceError);
    EXPECT_TRUE(othersColumns.Entries(1).empty());

    // A connection that ends gives the lock back.
    second.disconnect();
    EXPECT_EQ(CallOdbc(17, {}).text, kSequenceError);
    const OdbcAnswer again = CallOdbc(20, { kDsn, "", "people", "" });
    EXPECT_EQ(again.result, 1) << again.text;
    EXPECT_EQ(CallOdbc(18, {}).result, 1);
}

// A prepare that opens no cursor holds no read loop: the client, told it
// failed, never ends it, and every other connection would wait for it as
// long as this one lives.
TEST_F(OdbcProxyTest, APrepareThatOpensNoCursorLeavesTheReadLoopToOthers)
{
    CreatePeople();
    SecondLibrary second(m_server.Folder().path());
    ASSERT_TRUE(second.Loaded()) << ::dlerror();
    ASSERT_EQ(second.connect("127.0.0.1", m_server.Port()), 1);

    const struct {
        const char* what;
        std::vector<std::string> parameters;
    } cases[] = {
        { "a statement the driver fails", { kDsn, "", "SELECT * FROM missing_table", "" } },
        { "a data source the server refuses", { "unknown_dsn", "", "people", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CallOdbc(20, c.parameters).result, 0);
        EXPECT_EQ(CallOdbc(19, {}).text, kSequenceError);
        const OdbcAnswer prepared = CallOdbc(20, { kDsn, "", "people", "" }, second.send, second.free);
        ASSERT_EQ(prepared.result, 1) << prepared.text;
        EXPECT_EQ(CallOdbc(18, {}, second.send, second.free).result, 1);
    }
}

// The delete ops end the library's one read cursor: another connection's
// delete waits for the read loop instead of cutting it short.
TEST_F(OdbcProxyTest, AnotherConnectionsDeleteWaitsForTheReadLoop)
{
    CreatePeople();
    SecondLibrary second(m_server.Folder().path());
    ASSERT_TRUE(second.Loaded()) << ::dlerror();
    ASSERT_EQ(second.connect("127.0.0.1", m_server.Port()), 1);
    const std::pair<std::uint32_t, std::vector<std::string>> deletes[] = {
        { 5, { kDsn, "", "people", "age > 100" } },
        { 6, { kDsn, "", "people", "name", List({ "Zed" }) } },
    };
    for (const auto& [op, parameters] : deletes) {
        ASSERT_EQ(CallOdbc(20, { kDsn, "", "select name, age from people order by name", "" }).result, 1);
        EXPECT_EQ(CallOdbc(19, {}).Entries(0), (std::vector<std::string> { "Ann", "31" }));
        std::atomic<bool> secondReturned { false };
        auto secondDelete = std::async(std::launch::async, [&, op = op, parameters = parameters] {
            const OdbcAnswer answer = CallOdbc(op, parameters, second.send, second.free);
            secondReturned = true;
            return answer;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(CallOdbc(19, {}).Entries(0), (std::vector<std::string> { "Bob", "" })) << "op " << op;
        EXPECT_FALSE(secondReturned) << "op " << op;
        EXPECT_EQ(CallOdbc(18, {}).result, 1);
        const OdbcAnswer deleted = secondDelete.get();
        EXPECT_EQ(deleted.result, 1) << "op " << op << ": " << deleted.text;
    }
    // The delete gave the lock back: the first connection reads again.
    EXPECT_EQ(CallOdbc(20, { kDsn, "", "people", "" }).result, 1);
    EXPECT_EQ(CallOdbc(18, {}).result, 1);
}

TEST_F(OdbcProxyTest, RefusesUnregisteredDriversFilesAndPaths)
{
    const std::string driverFile = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
    const std::string elsewhere = (m_server.Folder().path() / "other.db").string();
    const std::vector<std::pair<std::string, std::string>> sources = {
        { "unknown_dsn", "" },
        { "tarnwell_test;DRIVER=" + driverFile, "" },
        { "", "DRIVER=" + driverFile + ";Database=" + elsewhere },
        { "", "DRIVER={SQLite3};Database=" + elsewhere },
        { "", "DRIVER={Unregistered};Database=x.db" },
        { "", "DSN=unknown_dsn" },
        { "", "FILEDSN=x.dsn" },
        // A file without a folder would be made in the server's working folder.
        { "", "DRIVER={SQLite3};Database=relative.db" },
        { "", "DSN=tarnwell_test;Database=relative.db" },
        { "", "DRIVER={SQLite3};DBQ=relative.db" },
    };
    for (const auto& [dsn, connect] : sources) {
        SCOPED_TRACE(dsn + " | " + connect);
        const OdbcAnswer answer = CallOdbc(7, { dsn, connect, "CREATE TABLE t (a INTEGER)" });
        EXPECT_EQ(answer.result, 0);
        EXPECT_NE(answer.text.find("registered on the Authorization Server"), std::string::npos) << answer.text;
    }
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_FALSE(fs::exists(m_server.ProgramFolder() + "/relative.db"));
    // The registered data source's own file may be named.
    const OdbcAnswer own = CallOdbc(7, { "", "DRIVER={SQLite3};Database=" + DatabaseFile(), "SELECT 1" });
    EXPECT_EQ(own.result, 1) << own.text;
}

// A registered driver is one however many drivers come before it: the
// installer's list of drivers ends, as if complete, at 64 KB of names.
TEST_F(OdbcProxyTest, ADriverPastManyOthersIsRegistered)
{
    std::string crowded;
    for (int driver = 0; driver < 1200; ++driver) {
        crowded += "[crowding driver " + std::to_string(driver) + std::string(48, 'x')
            + "]\nDriver=/nonexistent/driver.so\n\n";
    }
    m_server.Folder().write("odbc/odbcinst.ini", crowded + m_server.Folder().read("odbc/odbcinst.ini"));
    const OdbcAnswer own = CallOdbc(7, { "", "DRIVER={SQLite3};Database=" + DatabaseFile(), "SELECT 1" });
    EXPECT_EQ(own.result, 1) << own.text;
}

TEST_F(OdbcProxyTest, CopiesStayInTheBaseDirectoryAndOutOfTheServerFolder)
{
    CreatePeople();
    const fs::path base = m_server.Folder().path();
    const OdbcAnswer copied = CallOdbc(2, { DatabaseFile(), "copy.db", "0" });
    EXPECT_EQ(copied.result, 1) << copied.text;
    EXPECT_TRUE(fs::exists(base / "copy.db"));

    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        { { DatabaseFile(), "../outside.db", "1" }, "The supplied path is outside the KOR base directory" },
        { { DatabaseFile(), base.string() + "-sibling/x.db", "1" }, "outside the KOR base directory" },
        { { "/etc/passwd", "stolen.db", "1" }, "outside the KOR base directory" },
        { { (base / "program/TarnwellAuthServer.cfg").string(), "config.db", "1" },
            "lies in the Authorization Server's folder" },
        { { DatabaseFile(), "program/InstKey0.dat", "1" }, "lies in the Authorization Server's folder" },
    };
    for (const auto& [parameters, text] : refused) {
        SCOPED_TRACE(parameters[0] + " -> " + parameters[1]);
        const OdbcAnswer answer = CallOdbc(2, parameters);
        EXPECT_EQ(answer.result, 0);
        EXPECT_NE(answer.text.find(text), std::string::npos) << answer.text;
    }
    EXPECT_FALSE(fs::exists(base / "stolen.db"));
    EXPECT_FALSE(fs::exists(base / "config.db"));
    EXPECT_FALSE(fs::exists(base.parent_path() / "outside.db"));
}

TEST_F(OdbcProxyTest, PersonalFolderNamesAndUnsupportedOperations)
{
    const OdbcAnswer folder = CallOdbc(10, { "Quenra", "Tools" });
    EXPECT_EQ(folder.result, 1) << folder.text;
    EXPECT_EQ(
        folder.Entries(0), std::vector<std::string> { (m_server.Folder().path() / "data/Quenra/Tools").string() });
    for (const auto& [company, product] :
        { std::pair<std::string, std::string> { "a/b", "c" }, { "a", "..\\c" }, { "..", "x" } }) {
        const OdbcAnswer refused = CallOdbc(10, { company, product });
        EXPECT_EQ(refused.result, 0);
        EXPECT_EQ(refused.text, "Company and product names must not hold \"/\", \"\\\" or \"..\".");
    }
    for (const std::uint32_t op : { 8u, 23u, 1000u }) {
        const OdbcAnswer answer = CallOdbc(op, {});
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.text, "Unsupported operation.");
    }
    EXPECT_EQ(CallOdbc(0, { "12345" }).text, "OK");
}

// The files of a folder and their sizes, but for the server's log.
std::map<std::string, std::uintmax_t> filesOf(const fs::path& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("Logfile") == std::string::npos)
            files[entry.path().filename().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

// Whether UseInstallationKey hands out a key for the id "SQLite f" (the first bytes
// of a database file).
bool keyHandedOutForDatabaseHeader(std::uint16_t port)
{
    authserver::testing::AuthTestClient client(port);
    net::CAuthSvrMessage& request = client.Request(net::authsvr::kUseInstallationKey);
    request.Put(net::authsvr::installation_key::kComponent, 2);
    request.Put(net::authsvr::installation_key::kNonce, 0x5EED1234);
    request.Put(net::authsvr::installation_key::kKeyId, "SQLite f", 8);
    return client.Transact() && client.Status() == 1;
}

TEST_F(OdbcProxyTest, SqlCannotPlantFilesInTheServerFolder)
{
    // Enhanced Security with a domain key in slot 3, as an attacker would want.
    m_server.Stop();
    ASSERT_EQ(m_server.Run({ "-SD", "Finance" }), 0);
    ASSERT_EQ(m_server.Run({ "-SK3", "m3" }), 0);
    ASSERT_TRUE(StartServer()) << m_server.Output();
    ASSERT_EQ(KORAuthSvrAutoConnect(), 1) << KORAuthSvrGetLastError();

    const fs::path program = m_server.ProgramFolder();
    const std::string keyFile = (program / "InstKey3.dat").string();
    const std::string attack = "ATTACH DATABASE '" + keyFile
        + "' AS k; CREATE TABLE k.t(a); INSERT INTO k.t VALUES (1); INSERT INTO k.t VALUES (2)";
    const bool confined = authserver::LandlockAbi() > 0;
    // Once with no key file, once with the empty file an older server left.
    for (const bool emptyFileFirst : { false, true }) {
        SCOPED_TRACE(emptyFileFirst ? "empty key file" : "no key file");
        if (emptyFileFirst)
            m_server.Folder().write("program/InstKey3.dat", "");
        const auto before = filesOf(program);
        const OdbcAnswer answer = CallOdbc(7, { kDsn, "", attack });
        EXPECT_EQ(answer.result, 0);
        if (!confined) {
            EXPECT_EQ(answer.text, authserver::OdbcWorker::kNoLandlockText);
        }
        EXPECT_EQ(filesOf(program), before);
        EXPECT_FALSE(keyHandedOutForDatabaseHeader(m_server.Port()));
    }
    // The data source itself is still written.
    if (confined) {
        const OdbcAnswer created = CallOdbc(7, { kDsn, "", "CREATE TABLE kept (a INTEGER)" });
        EXPECT_EQ(created.result, 1) << created.text;
    }
}

TEST_F(OdbcProxyTest, SqlLoadsNoLibrary)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no SQL runs without Landlock";
    // In the temporary folder, which the worker may not read, and in the
    // data source's folder, which it may.
    const fs::path copies[] = { m_server.Folder().path() / "tmp/x.so", m_server.Folder().path() / "databases/x.so" };
    for (const fs::path& library : copies) {
        SCOPED_TRACE(library.string());
        fs::copy_file(TW_EXTENSION_PROBE_LIBRARY, library);
        const OdbcAnswer answer = CallOdbc(7, { kDsn, "", "SELECT load_extension('" + library.string() + "')" });
        ASSERT_TRUE(answer.arrived) << KORAuthSvrGetLastError();
        EXPECT_EQ(answer.result, 0);
        EXPECT_NE(answer.text, "OK");
        EXPECT_FALSE(fs::exists(ProbeMarker()));
    }
    // The data source still runs SQL, and the marker could have been made.
    EXPECT_EQ(CallOdbc(7, { kDsn, "", "CREATE TABLE kept (a INTEGER)" }).result, 1);
    EXPECT_FALSE(fs::exists(ProbeMarker()));
}

TEST_F(OdbcProxyTest, SqlAttachesNoDatabaseOutsideTheDataSourceFolders)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no SQL runs without Landlock";
    // A database with a secret, made through the proxy beside the data
    // source and then moved out of its folder.
    const fs::path made = m_server.Folder().path() / "databases/secret.db";
    const OdbcAnswer prepared = CallOdbc(7,
        { kDsn, "",
            "ATTACH DATABASE '" + made.string() + "' AS s; CREATE TABLE s.t (a); INSERT INTO s.t VALUES ('x7')" });
    ASSERT_EQ(prepared.result, 1) << prepared.text;
    const fs::path secret = m_server.Folder().path() / "elsewhere/secret.db";
    fs::create_directories(secret.parent_path());
    fs::rename(made, secret);

    const std::vector<std::string> statements = {
        "ATTACH DATABASE '" + secret.string() + "' AS s",
        "ATTACH DATABASE '" + secret.string() + "' AS s; CREATE TABLE stolen AS SELECT a FROM s.t",
        "ATTACH DATABASE 'file:" + secret.string() + "?mode=ro' AS s; CREATE TABLE stolen AS SELECT a FROM s.t",
    };
    for (const std::string& statement : statements) {
        SCOPED_TRACE(statement);
        const OdbcAnswer answer = CallOdbc(7, { kDsn, "", statement });
        EXPECT_EQ(answer.result, 0);
        EXPECT_NE(answer.text, "OK");
    }
    // Nothing of the secret arrived in the data source.
    const OdbcAnswer tables = CallOdbc(13, { kDsn, "" });
    EXPECT_EQ(tables.Entries(0).size(), 0u) << tables.text;
    EXPECT_NE(CallOdbc(20, { kDsn, "", "SELECT a FROM stolen", "" }).result, 1);
    CallOdbc(18, {});
}

TEST_F(OdbcProxyTest, TheWorkerEndsWithTheServer)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    for (const int signal : { SIGTERM, SIGKILL }) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(StartServer()) << m_server.Output();
        ASSERT_EQ(KORAuthSvrAutoConnect(), 1) << KORAuthSvrGetLastError();
        ASSERT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
        const std::vector<pid_t> workers = WorkersOf(m_server.Pid());
        ASSERT_EQ(workers.size(), 1u);
        const pid_t worker = workers.front();

        // Only the server is signalled, not its process group.
        ASSERT_EQ(::kill(m_server.Pid(), signal), 0);
        EXPECT_TRUE(tw::testsupport::waitForEnd(worker, std::chrono::seconds(20)));
        m_server.Wait();
    }
}

// A server started with a signal ignored (as nohup does with SIGHUP) or
// blocked starts its worker with every signal at its default and none
// blocked, as any other program it starts.
TEST_F(OdbcProxyTest, TheWorkerStartsWithNoSignalBlockedOrIgnored)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    std::optional<tw::testsupport::StarterSignals> starter(std::in_place, SIGHUP, SIGUSR1);
    const bool started = StartServer();
    starter.reset();
    ASSERT_TRUE(started) << m_server.Output();
    ASSERT_EQ(KORAuthSvrAutoConnect(), 1) << KORAuthSvrGetLastError();
    ASSERT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
    const std::vector<pid_t> workers = WorkersOf(m_server.Pid());
    ASSERT_EQ(workers.size(), 1u);
    const std::string status = tw::testsupport::ProcessStatus(workers.front());
    EXPECT_EQ(tw::testsupport::StandardSignals(status, "SigIgn"), 0u) << status;
    EXPECT_EQ(tw::testsupport::StandardSignals(status, "SigBlk"), 0u) << status;
}

// A stop while the worker runs a long statement ends the server within a
// few seconds, and a kill ends it at once; nothing of it is left, and the
// next start serves again.
TEST_F(OdbcProxyTest, AStopDuringALongStatementEndsTheServerAndItsWorker)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    // Counts to four thousand million: minutes of work for the worker.
    const std::string statement = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 4000000000) "
                                  "SELECT count(*) FROM n";
    for (const int signal : { SIGTERM, SIGKILL }) {
        SCOPED_TRACE(signal);
        const pid_t server = m_server.Pid();
        auto longCall = std::async(std::launch::async, [&statement] { return CallOdbc(7, { kDsn, "", statement }); });
        std::vector<pid_t> workers;
        for (int tries = 0; tries < 200 && workers.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            workers = WorkersOf(server);
        }
        ASSERT_EQ(workers.size(), 1u);
        // The statement is under way in the worker.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        // Only the server is signalled, not its process group.
        ASSERT_EQ(::kill(server, signal), 0);
        const bool ended = tw::testsupport::waitForEnd(server, std::chrono::seconds(5));
        EXPECT_TRUE(ended);
        // Looked at before the server is reaped, which ends its group.
        EXPECT_TRUE(tw::testsupport::waitForEnd(workers.front(), std::chrono::seconds(5)));
        EXPECT_EQ(ended ? m_server.Wait() : m_server.Stop(SIGKILL), signal == SIGTERM ? 0 : -1);
        EXPECT_NE(longCall.get().result, 1);

        ASSERT_TRUE(StartServer()) << m_server.Output();
        ASSERT_EQ(KORAuthSvrAutoConnect(), 1) << KORAuthSvrGetLastError();
        EXPECT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
    }
}

// A worker that ends before it says whether it is confined (here a stand-in
// that exits at once, as a crashed worker would) is seen to end: the call
// is refused with a text, no ended worker is left unreaped, and the next
// call starts a worker anew.
TEST_F(OdbcProxyTest, AWorkerThatEndsBeforeItReportsRefusesTheCall)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    const fs::path worker = fs::path(m_server.ProgramFolder()) / "TarnwellOdbcWorker";
    const fs::path kept = fs::path(m_server.ProgramFolder()) / "worker.kept";
    fs::rename(worker, kept);
    m_server.Folder().write("program/TarnwellOdbcWorker", "#!/bin/sh\nexit 1\n");
    fs::permissions(worker, fs::perms::owner_all);

    const OdbcAnswer refused = CallOdbc(7, { kDsn, "", "SELECT 1" });
    ASSERT_TRUE(refused.arrived) << KORAuthSvrGetLastError();
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.text, "The ODBC worker could not confine itself: it ended");
    for (const tw::testsupport::HostProcess& process : tw::testsupport::hostProcesses())
        EXPECT_NE(process.parent, m_server.Pid()) << "process " << process.pid << " is left";

    fs::rename(kept, worker);
    EXPECT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
}

// A worker run as an account of the test's own (that reads what root
// reads), allowed one process and no thread beside it, is refused the thread that ends it with the server:
// the call is refused with the system's reason, and the next call, with
// the worker as it was, is served.
TEST_F(OdbcProxyTest, AWorkerRefusedItsWatchThreadRefusesTheCallWithTheReason)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    const uid_t account = tw::testsupport::ownAccountId();
    std::vector<std::string> words = tw::testsupport::processLimitLauncher(1);
    const std::vector<std::string> switchTo
        = tw::testsupport::accountLauncher(m_server.Folder().path().string(), account, account);
    if (switchTo.empty())
        GTEST_SKIP() << "the test cannot run the worker as an account of its own: it needs root and setpriv";
    words.insert(words.end(), switchTo.begin(), switchTo.end());
    // The user's odbc.ini lies in root's home: the worker may still read it.
    const std::vector<std::string> readAnything { "--inh-caps=+dac_read_search", "--ambient-caps=+dac_read_search" };
    words.insert(words.end(), readAnything.begin(), readAnything.end());
    const fs::path worker = fs::path(m_server.ProgramFolder()) / "TarnwellOdbcWorker";
    const fs::path kept = fs::path(m_server.ProgramFolder()) / "worker.kept";
    fs::rename(worker, kept);
    words.push_back(kept.string());
    std::string script = "#!/bin/sh\nexec";
    for (const std::string& word : words)
        script += " '" + word + "'";
    m_server.Folder().write("program/TarnwellOdbcWorker", script + " \"$@\"\n");
    fs::permissions(worker, fs::perms::owner_all);

    const OdbcAnswer refused = CallOdbc(7, { kDsn, "", "SELECT 1" });
    fs::rename(kept, worker);
    ASSERT_TRUE(refused.arrived) << KORAuthSvrGetLastError();
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.text,
        "The ODBC worker could not confine itself: no thread to watch for the server's end: "
            + std::string(std::strerror(EAGAIN)));
    EXPECT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
}

// A server with two descriptors free reads its ODBC configuration but
// cannot open the channel to a worker (a socket pair, with the worker's
// descriptor on top): the call is refused with a text that names the
// system's reason, the log says the same, and once descriptors are free
// again the next call starts the worker.
TEST_F(OdbcProxyTest, AWorkerWithoutADescriptorForItsChannelIsRefusedWithTheReason)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    const pid_t server = m_server.Pid();
    rlimit previous {};
    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, nullptr, &previous), 0) << std::strerror(errno);
    const rlimit twoFree { static_cast<rlim_t>(tw::testsupport::lowestFreeDescriptor(server)) + 2, previous.rlim_max };
    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, &twoFree, nullptr), 0) << std::strerror(errno);
    const OdbcAnswer refused = CallOdbc(7, { kDsn, "", "SELECT 1" });
    ASSERT_EQ(::prlimit(server, RLIMIT_NOFILE, &previous, nullptr), 0) << std::strerror(errno);
    ASSERT_TRUE(refused.arrived) << KORAuthSvrGetLastError();
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.text, "The ODBC worker could not be started: " + std::string(std::strerror(EMFILE)));
    EXPECT_NE(m_server.Output().find(refused.text), std::string::npos) << m_server.Output();

    EXPECT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
}

// A data source whose database server lets the driver log on and then says
// nothing holds its call in the worker. Once the client has given up on the
// reply and hung up, the server gives the call up too and goes on serving
// the other connections.
TEST_F(OdbcProxyTest, ACallWhoseClientHungUpLeavesTheServerToOthers)
{
    if (authserver::LandlockAbi() == 0)
        GTEST_SKIP() << "no worker runs without Landlock";
    std::optional<StalledDatabaseServer> stalled(std::in_place);
    {
        m_server.Folder().write("odbc/odbcinst.ini",
            m_server.Folder().read("odbc/odbcinst.ini")
                + "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n");
        m_server.Folder().write("odbc/odbc.ini",
            m_server.Folder().read("odbc/odbc.ini")
                + "[stalled]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" + std::to_string(stalled->Port())
                + "\nDatabase=none\nUsername=none\nSSLmode=disable\n");
        m_environment.set("TARNWELL_AUTHSVR_REPLY_LIMIT", "2");
        SecondLibrary second(m_server.Folder().path());
        ASSERT_TRUE(second.Loaded()) << ::dlerror();
        ASSERT_EQ(second.connect("127.0.0.1", m_server.Port()), 1);
        EXPECT_FALSE(CallOdbc(7, { "stalled", "", "SELECT 1" }, second.send, second.free).arrived);
        second.disconnect();
    }
    auto listing = std::async(std::launch::async, [] { return CallOdbc(12, { "system" }); });
    const bool served = listing.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The stalled server goes: a call still waiting on it ends.
    stalled.reset();
    const OdbcAnswer listed = listing.get();
    EXPECT_TRUE(served) << "the server still waits on the call its client gave up";
    EXPECT_TRUE(listed.arrived) << KORAuthSvrGetLastError();
    EXPECT_EQ(CallOdbc(7, { kDsn, "", "SELECT 1" }).result, 1);
}

TEST_F(OdbcProxyTest, AReplyLimitOfCenturiesWaitsForTheReply)
{
    m_environment.set("TARNWELL_AUTHSVR_REPLY_LIMIT", "10000000000");
    SecondLibrary second(m_server.Folder().path());
    ASSERT_TRUE(second.Loaded()) << ::dlerror();
    ASSERT_EQ(second.connect("127.0.0.1", m_server.Port()), 1);
    EXPECT_TRUE(CallOdbc(12, { "system" }, second.send, second.free).arrived);
    second.disconnect();
}

TEST_F(OdbcProxyTest, CopiesTheTemplateForAnEmptySource)
{
    const fs::path base = m_server.Folder().path();
    const OdbcAnswer copied = CallOdbc(2, { "", "databases/new.db", "0" });
    ASSERT_EQ(copied.result, 1) << copied.text;
    ASSERT_TRUE(fs::exists(base / "databases/new.db"));
    // The copy is an SQLite database.
    std::ifstream in(base / "databases/new.db", std::ios::binary);
    std::string header(16, '\0');
    in.read(header.data(), 16);
    EXPECT_EQ(header, std::string("SQLite format 3\0", 16));
}

} // namespace odbc_proxy_test
} // namespace tw::authclient::testing
