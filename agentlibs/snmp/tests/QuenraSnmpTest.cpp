/*
 * Drives the exports of the SNMP library through function pointers, as a calling program would,
 * and compares the lists and error texts that come back. Most tests talk to the agent that
 * SnmpdServer starts; StandingAgent stands in where the answers must be ones that a well-behaved
 * agent does not give. The fixture sets the environment and looks up the exports before each test
 * body, so a test starts its agent and makes its calls only after that. Returned lists are memory
 * of the library: take copies the entries and gives the list back through freeString, which a test
 * must do itself for a list it does not read.
 */
#include "agentlibs/snmp/QuenraSnmp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "agentlibs/snmp/tests/SnmpdServer.h"
#include "base/Sanitizers.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/Loopback.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace quenra_snmp_test {

using namespace std::string_literals;

// The place of a BER element's contents after its tag at `at`; npos when the
// length does not fit in `bytes`.
std::size_t contentsAt(const std::string& bytes, std::size_t at)
{
    // A tag and at least one length byte must be there. Callers check for npos before passing a
    // place on, because npos + 1 wraps to 0 and would pass this test.
    if (at + 1 >= bytes.size())
        return std::string::npos;
    // The cast keeps bytes from 0x80 up positive; as a signed char they would compare below 0x80
    // and be taken for short lengths.
    const auto first = static_cast<unsigned char>(bytes[at + 1]);
    // Below 0x80 the byte is the length itself, so the contents follow at once. Otherwise its low
    // seven bits count the length bytes after it: 0x82 means two of them, with the contents at at
    // + 4.
    return first < 0x80 ? at + 2 : at + 2 + (first & 0x7F);
}

// The element after the one whose tag is at `at`.
std::size_t nextElement(const std::string& bytes, std::size_t at)
{
    const std::size_t contents = contentsAt(bytes, at);
    // Contents that start past the end mean a cut length field, which the loop below would read
    // out of bounds. Contents that start exactly at the end are allowed, as an empty last element
    // has them there.
    if (contents == std::string::npos || contents > bytes.size())
        return std::string::npos;
    // Short form, where the length byte is the length. The long form replaces it below.
    std::size_t length = static_cast<unsigned char>(bytes[at + 1]);
    if (length >= 0x80) {
        // The length bytes come highest first, so 0x82 0x01 0x2C gives 1 << 8 | 44 = 300.
        length = 0;
        for (std::size_t i = at + 2; i < contents; ++i)
            length = length << 8 | static_cast<unsigned char>(bytes[i]);
    }
    // The result may lie at or past the end of the packet, after the last element or with a length
    // that is too large, so callers compare it with the size before they read there.
    return contents + length;
}

// Gives the value of every binding of the PDU whose tag is at `pdu` (each a
// NULL in a request) the tag `tag`; its length stays.
void setValueTags(std::string& packet, std::size_t pdu, char tag)
{
    // The PDU: request identifier, error status, error index, bindings.
    std::size_t list = contentsAt(packet, pdu);
    // contentsAt steps into an element and nextElement steps over one, so three steps from the
    // PDU's first field reach the list of bindings. The size test also stops on npos, which is
    // larger than any size.
    for (int field = 0; field < 3 && list < packet.size(); ++field)
        list = nextElement(packet, list);
    if (list >= packet.size())
        return;
    // Capping at the packet's size covers both npos and a list whose length claims more than was
    // received.
    const std::size_t end = std::min(nextElement(packet, list), packet.size());
    // Each binding is a sequence of a name and a value. Stepping in gives the name's tag, and
    // stepping over the name gives the value's tag. An npos from either helper is not below end,
    // so it ends the loop or skips the write.
    for (std::size_t binding = contentsAt(packet, list); binding < end; binding = nextElement(packet, binding)) {
        const std::size_t name = contentsAt(packet, binding);
        const std::size_t value = name < end ? nextElement(packet, name) : std::string::npos;
        // Only the tag byte changes, so the lengths of all enclosing elements still hold: the NULL
        // 05 00 becomes 80 00 for the tag 0x80, an exception with no contents.
        if (value < end)
            packet[value] = tag;
    }
}

// An SNMPv1 agent on a UDP port of 127.0.0.1 that answers every request with
// the request's own bindings: a GET-NEXT that never moves on. Their values
// keep the request's NULL, or take the tag `valueTag`. It answers at most
// `answers` requests, then stays silent.
class StandingAgent {
public:
    // Binds first and starts the thread last, when the port is known and the other members are
    // initialised. If binding or reading the port fails, the port stays 0 and no thread runs,
    // which the destructor allows for.
    explicit StandingAgent(int answers, char valueTag = 0x05)
        : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address = tw::testsupport::loopbackAddress(0);
        socklen_t size = sizeof address;
        // getsockname reads back the port the socket was really given, which the test needs for
        // address().
        if (::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, answers, valueTag] { answer(answers, valueTag); });
    }
    // Raises the flag, then joins, so the thread has ended before the socket and the counters it
    // uses are destroyed. The wait is about one poll timeout at most.
    ~StandingAgent()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The thread holds a pointer to this object, which therefore must not be copied while the
    // thread runs.
    StandingAgent(const StandingAgent&) = delete;
    StandingAgent& operator=(const StandingAgent&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Counts each datagram received, including those past the limit that got no answer, so a test
    // can tell how often the library asked.
    int requests() const { return m_requests; }

private:
    // Runs on the agent's own thread: waits for a request, turns it into a response in place and
    // sends it back to its sender.
    void answer(int answers, char valueTag)
    {
        while (!m_stop) {
            // The wait ends after 50 ms without a request so that the loop looks at m_stop again;
            // a plain blocking receive would keep the destructor waiting for a packet that never
            // comes.
            pollfd ready { m_socket.get(), POLLIN, 0 };
            if (::poll(&ready, 1, 50) != 1)
                continue;
            // Larger than any UDP datagram, so no request is cut short; it then shrinks to the
            // bytes received, which lets the BER helpers use size() as the end.
            std::string packet(65536, '\0');
            sockaddr_in sender {};
            socklen_t size = sizeof sender;
            const ssize_t got = ::recvfrom(
                m_socket.get(), packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&sender), &size);
            if (got <= 0)
                continue;
            packet.resize(static_cast<std::size_t>(got));
            ++m_requests;
            // Message: version, community, then the PDU, whose tag becomes
            // that of a response.
            const std::size_t version = contentsAt(packet, 0);
            // The contents of the outer sequence begin with the version's tag, so one step gives
            // the community and the next the PDU. Each step first checks for npos, which the
            // helpers cannot take as a place.
            const std::size_t community = version == std::string::npos ? version : nextElement(packet, version);
            const std::size_t pdu = community == std::string::npos ? community : nextElement(packet, community);
            // The request is already counted here, so with a limit of 20 the 20th is answered and
            // the 21st is not. The size test catches npos as well.
            if (pdu >= packet.size() || m_requests > answers)
                continue;
            // All else goes back unchanged, the request identifier included, by which the library
            // matches an answer to its request.
            packet[pdu] = static_cast<char>(0xA2);
            setValueTags(packet, pdu, valueTag);
            ::sendto(m_socket.get(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&sender), size);
        }
    }

    tw::UniqueFd m_socket;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop { false };
    // Atomic because the test's thread reads the count while the agent's thread raises it.
    std::atomic<int> m_requests { 0 };
    std::thread m_thread;
};

using Configure = int (*)(int, int);
using FreeString = void (*)(char*);
using GetData = int (*)(const char*, const char*, const char*, int, int, char**, char**, char**, char*);
using GetDataAndOids = int (*)(const char*, const char*, const char*, int, int, char**, char**, char**, char**, char*);
using AllMibs = int (*)(const char*, const char*, const char*, char**, char**, char**, char**, char*);
using SetData = int (*)(const char*, const char*, const char*, const char*, const char*, char*);

// Written without a leading dot, which the library would read as a first number 0. The names
// ending in .0 are single objects that can be read as they stand.
const std::string kSysDescr = "1.3.6.1.2.1.1.1.0";
const std::string kSysName = "1.3.6.1.2.1.1.5.0";
const std::string kSysContact = "1.3.6.1.2.1.1.4.0";
const std::string kAuthenTraps = "1.3.6.1.2.1.11.30.0";
// This and the next are table columns without a row: a walk takes them as they are, a single read
// needs a row number appended, as in kLaNames + ".1".
const std::string kLaNames = "1.3.6.1.4.1.2021.10.1.2";
const std::string kLaLoad = "1.3.6.1.4.1.2021.10.1.3";
const std::string kSysOrId = "1.3.6.1.2.1.1.9.1.2";

// The entries of a list up to its first empty entry; the list is freed.
struct Lists {
    // The same index in data, raw and oids means the same object. In the single reads here errors
    // is empty when nothing failed, and otherwise has one entry per object, a blank for each that
    // was read.
    std::vector<std::string> data, raw, oids, errors;
};

// Built anew for each test, with the members declared so that the library goes first on
// destruction and the folder named in the environment goes last.
class QuenraSnmpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both variables are set before any export is called and before a test starts its server.
        m_environment.set("MIBS", "");
        // net-snmp keeps its certificate index under this folder.
        m_environment.set("SNMP_PERSISTENT_DIR", m_persistent.path().string());
        ASSERT_TRUE(m_library.isLoaded()) << m_library.error();
        configure = m_library.entry<Configure>("SNMPConfigure");
        freeString = m_library.entry<FreeString>("SNMPFreeString");
        getData = m_library.entry<GetData>("SNMPGetData");
        getDataAndOids = m_library.entry<GetDataAndOids>("SNMPGetDataAndOIDs");
        allMibs = m_library.entry<AllMibs>("SNMPAllMIBs");
        setData = m_library.entry<SetData>("SNMPSetData");
        // Only its presence is checked. It is not called in these tests, so the signature given
        // here has no meaning.
        ASSERT_NE(m_library.entry<void (*)()>("SNMPOIDToString"), nullptr);
    }

    // The list is strings laid end to end, each with its NUL, and an empty string closes it:
    // "a\0b\0\0" gives a and b. An empty value would look like the end, which is why the tests
    // expect a single blank in its place. A null list gives no entries and is still passed to
    // freeString.
    std::vector<std::string> take(char* list)
    {
        std::vector<std::string> entries;
        // The step uses the entry just stored: its length plus 1 for the NUL leads to the next
        // one.
        for (const char* at = list; at && *at; at += entries.back().size() + 1)
            entries.emplace_back(at);
        freeString(list);
        return entries;
    }

    // Reads through SNMPGetDataAndOIDs; `set` tells whether the lists came back.
    int Read(const std::string& agent, const std::string& community, const std::vector<std::string>& objects, int mode,
        Lists& lists, bool& set, std::string& error)
    {
        // Objects are separated by the byte 0xFF. The NUL pushed below and the one c_str() adds
        // make the two NULs that end the list.
        std::string joined;
        for (const std::string& object : objects)
            joined += (joined.empty() ? "" : "\xFF") + object;
        joined.push_back('\0');
        // The pointers start as null so that a call which returns no lists can be recognised
        // afterwards.
        char* data = nullptr;
        char* raw = nullptr;
        char* oids = nullptr;
        char* errors = nullptr;
        char buffer[1024] = "";
        const int result = getDataAndOids(agent.c_str(), community.c_str(), joined.c_str(),
            static_cast<int>(objects.size()), mode, &data, &raw, &oids, &errors, buffer);
        // The result cannot serve for this: a failed walk or a timeout also returns 1 and differs
        // only in leaving the lists null. On failure `lists` keeps what an earlier Read put there,
        // so tests look at `set` first.
        set = data != nullptr;
        if (set)
            lists = { take(data), take(raw), take(oids), take(errors) };
        error = buffer;
        return result;
    }

    tw::testsupport::TempFolder m_persistent { "tw-snmp" };
    tw::testsupport::EnvironmentOverride m_environment;
    tw::testsupport::SnmpdServer m_server;
    const tw::testsupport::SharedLibrary m_library { QUENRA_SNMP_LIBRARY };
    Configure configure = nullptr;
    FreeString freeString = nullptr;
    GetData getData = nullptr;
    GetDataAndOids getDataAndOids = nullptr;
    AllMibs allMibs = nullptr;
    SetData setData = nullptr;
};

TEST_F(QuenraSnmpTest, ReadsObjectsOnce)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(m_server.address(), "public", { kSysDescr, kSysName, kLaNames + ".1" }, 0, lists, set, error), 1);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(lists.data.size(), 3u);
    EXPECT_NE(lists.data[0], " ");
    EXPECT_EQ(lists.data[2], "Load-1");
    // The raw text gives the byte values: L is 76, o 111, a 97, d 100, the hyphen 45 and 1 is 49.
    EXPECT_EQ(lists.raw[2], "76 111 97 100 45 49");
    EXPECT_EQ(lists.oids, (std::vector<std::string> { kSysDescr, kSysName, kLaNames + ".1" }));
    EXPECT_TRUE(lists.errors.empty());

    // A leading dot reads as a first number 0: no such object.
    EXPECT_EQ(Read(m_server.address(), "public", { "." + kSysDescr }, 0, lists, set, error), 1);
    ASSERT_TRUE(set);
    EXPECT_EQ(lists.errors,
        std::vector<std::string> { "SnmpMgrRequest(): The requested operation identified an unknown variable." });
}

// A version 1 agent refuses a whole request for one unknown object, so the known objects must be
// read apart from it to get their values. Blanks fill the gaps and keep the lists at three entries
// each.
TEST_F(QuenraSnmpTest, AnUnknownObjectIsReadOneByOne)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(
        Read(m_server.address(), "public", { kSysName, "1.3.6.1.2.1.1.99.0", kLaNames + ".2" }, 0, lists, set, error),
        1);
    ASSERT_TRUE(set) << error;
    ASSERT_EQ(lists.data.size(), 3u);
    ASSERT_EQ(lists.errors.size(), 3u);
    EXPECT_EQ(lists.errors[0], " ");
    EXPECT_EQ(lists.errors[1], "SnmpMgrRequest(): The requested operation identified an unknown variable.");
    EXPECT_EQ(lists.errors[2], " ");
    EXPECT_EQ(lists.data[1], " ");
    EXPECT_EQ(lists.raw[1], " ");
    EXPECT_EQ(lists.data[2], "Load-5");
}

// A number of an object past 32 bits names no object, not the one of its
// low bits (4294967301 is 5 in them: sysName).
TEST_F(QuenraSnmpTest, AnObjectNumberPastThirtyTwoBitsNamesNoObjectOfItsLowBits)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    // 4294967301 is 2^32 + 5. Clamped it becomes 4294967295, which no object here has; cut to 32
    // bits it would be 5 and return the system's name.
    EXPECT_EQ(Read(m_server.address(), "public", { "1.3.6.1.2.1.1.4294967301.0" }, 0, lists, set, error), 1);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(lists.errors,
        std::vector<std::string> { "SnmpMgrRequest(): The requested operation identified an unknown variable." });
}

// The data text of the bytes a raw text of "%u" numbers names: a NUL is
// written as a blank in the list, a tab, line feed or carriage return is one
// in the value text.
std::string bytesOfRaw(const std::string& raw)
{
    // "0 1 2" gives a blank and the bytes 1 and 2. Blanks are not merged or trimmed here, because
    // a NUL becomes one only after the value text was normalised: in "159 118 9 0 128" the tab and
    // the NUL stay two blanks.
    std::string bytes;
    for (std::size_t at = 0; at < raw.size();) {
        std::size_t end = raw.find(' ', at);
        // The last number has no blank after it, so it ends with the text, and at = end + 1 then
        // passes the size and ends the loop.
        end = end == std::string::npos ? raw.size() : end;
        const int number = std::stoi(raw.substr(at, end - at));
        const bool blank = number == 0 || number == '\t' || number == '\n' || number == '\r';
        bytes.push_back(blank ? ' ' : static_cast<char>(number));
        at = end + 1;
    }
    return bytes;
}

TEST_F(QuenraSnmpTest, ReadsEveryValueTypeAsTheAgentSentIt)
{
    ASSERT_TRUE(m_server.start());
    // An object identifier of 128 numbers, the most that SNMP allows.
    std::string levels;
    for (int level = 1; level <= 128; ++level)
        levels += (level > 1 ? ", " : "") + std::to_string(level);
    struct Case {
        int object;
        std::string data; // empty: the bytes of the raw text
        std::string raw;
    };
    // The numbers sit at the ends of their ranges, where a wrong width or sign shows: 4294967295
    // read as signed would come out as -1. The strings hold a NUL and bytes that are not valid
    // UTF-8, to show that they pass through unchanged.
    const Case cases[] = {
        { 1, "-2147483648", "-2147483648" },
        { 2, "-1", "-1" },
        { 3, "4294967295", "4294967295" },
        { 4, "4294967295", "4294967295" },
        { 5, "4294967295", "4294967295" },
        { 6, "A B", "65 0 66" },
        { 7, "\xFF\xFE\xC3", "255 254 195" },
        { 8, " ", " " },
        { 9, "10.255.0.1", "10.255.0.1" },
        { 10, "1, 3, 4294967295, 4294967295", "1, 3, 4294967295, 4294967295" },
        { 11, levels, levels },
        { 12, "", "0 1 2" },
        // Opaque values that wrap a float, a double and 64-bit numbers are
        // still Opaque values, their bytes as sent.
        { 13, "", "159 120 4 65 132 210 0" },
        { 14, "", "159 121 8 64 9 33 251 84 68 45 24" },
        { 15, "", "159 118 9 0 128 0 0 0 0 0 0 1" },
        { 16, "", "159 122 1 255" },
        { 17, "", "159 123 1 5" },
    };
    for (const Case& c : cases) {
        const std::string object = "1.3.6.1.4.1.99999." + std::to_string(c.object);
        Lists lists;
        bool set = false;
        std::string error;
        EXPECT_EQ(Read(m_server.address(), "values", { object }, 0, lists, set, error), 1);
        ASSERT_TRUE(set) << c.object << ": " << error;
        // Comparing whole lists also checks that there is exactly one entry. A NUL left inside a
        // value would split it, so "A\0B" would arrive as two entries.
        EXPECT_EQ(lists.data, std::vector<std::string> { c.data.empty() ? bytesOfRaw(c.raw) : c.data }) << c.object;
        EXPECT_EQ(lists.raw, std::vector<std::string> { c.raw }) << c.object;
        EXPECT_EQ(lists.oids, std::vector<std::string> { object }) << c.object;
        EXPECT_TRUE(lists.errors.empty()) << c.object;
    }
}

TEST_F(QuenraSnmpTest, WalksTableColumnsRowByRow)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(m_server.address(), "public", { kLaNames, kLaLoad }, 1, lists, set, error), 1);
    ASSERT_TRUE(set) << error;
    // Two columns of three rows, laid out row by row: the entry for a row and column, both from 0,
    // is at row * 2 + column. Index 4 is the third row's name and index 5 its load.
    ASSERT_EQ(lists.data.size(), 6u);
    EXPECT_EQ(lists.data[0], "Load-1");
    EXPECT_EQ(lists.data[2], "Load-5");
    EXPECT_EQ(lists.data[4], "Load-15");
    EXPECT_EQ(lists.oids[5], kLaLoad + ".3");

    // Mode 999: the identifiers in the raw list, joined by commas.
    EXPECT_EQ(Read(m_server.address(), "public", { kLaNames }, 999, lists, set, error), 1);
    ASSERT_TRUE(set);
    EXPECT_EQ(lists.raw,
        (std::vector<std::string> {
            "1,3,6,1,4,1,2021,10,1,2,1", "1,3,6,1,4,1,2021,10,1,2,2", "1,3,6,1,4,1,2021,10,1,2,3" }));
}

TEST_F(QuenraSnmpTest, AShorterColumnIsFilledWithBlanks)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(m_server.address(), "public", { kSysOrId, kLaNames }, 1, lists, set, error), 1);
    ASSERT_TRUE(set) << error;
    // With two columns, half of the entries are rows. There must be more than the three that the
    // load table has, or the loop below would check nothing.
    const std::size_t rows = lists.data.size() / 2;
    ASSERT_GT(rows, 3u);
    EXPECT_EQ(lists.data[1], "Load-1");
    EXPECT_EQ(lists.data[5], "Load-15");
    for (std::size_t row = 3; row < rows; ++row) {
        // The column that has ended gets a blank for its value and its identifier, so the longer
        // column keeps its even places.
        EXPECT_EQ(lists.data[row * 2 + 1], " ") << row;
        EXPECT_EQ(lists.oids[row * 2 + 1], " ") << row;
        EXPECT_NE(lists.data[row * 2], " ") << row;
    }
}

// The object walked is the whole table, not one column, and it holds the agent's last object. The
// walk therefore never meets an object outside it and runs into the agent's end, which fails it
// without any lists although the result is 1.
TEST_F(QuenraSnmpTest, AWalkPastTheLastObjectFails)
{
    ASSERT_TRUE(m_server.start());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(m_server.address(), "public", { "1.3.6.1.4.1.2021.10.1" }, 1, lists, set, error), 1);
    EXPECT_FALSE(set);
    EXPECT_EQ(error, "SnmpMgrRequest(): The requested operation identified an unknown variable.");
}

// What one SNMPAllMIBs call gave. The same index in the four lists means the same object.
struct Walk {
    std::vector<std::string> oids, names, data, raw;
    int result;
    std::string error;
};

struct SelectionCase {
    const char* selection;
    int result;
    std::string error;
    bool (*keeps)(const std::string& oid);
};

// The agent repeats the identifier it was asked for, where a GET-NEXT must return a later one. The
// library has to notice this at the first answer, hence the count of 1. The limit of 20 answers
// lets a walk that fails to notice run into silence instead of going on for ever.
TEST_F(QuenraSnmpTest, AWalkOfAnAgentThatDoesNotMoveOnFails)
{
    configure(1000, 1);
    const StandingAgent agent(20);
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(agent.address(), "public", { kLaNames, kLaLoad }, 1, lists, set, error), 1);
    EXPECT_FALSE(set);
    EXPECT_EQ(error, "The agent returned an object out of order: " + kLaNames);
    EXPECT_EQ(agent.requests(), 1);
}

// A version 1 answer has no exceptions; an agent that sends noSuchObject,
// noSuchInstance or endOfMibView all the same has no such object, as
// noSuchName says: the object's error, the end of a table walk or of a walk
// of everything, never a value.
TEST_F(QuenraSnmpTest, AnExceptionInAnAnswerIsNoSuchName)
{
    configure(1000, 1);
    const std::string unknown = "SnmpMgrRequest(): The requested operation identified an unknown variable.";
    // A new agent for each tag, as its tag and count are fixed for its lifetime. The tags are
    // printed as int because as characters they are unreadable.
    for (const char exception : { '\x80', '\x81', '\x82' }) {
        const StandingAgent agent(20, exception);
        Lists lists;
        bool set = false;
        std::string error;
        EXPECT_EQ(Read(agent.address(), "public", { kSysName }, 0, lists, set, error), 1);
        ASSERT_TRUE(set) << error;
        EXPECT_EQ(lists.data, std::vector<std::string> { " " }) << int(exception);
        EXPECT_EQ(lists.errors, std::vector<std::string> { unknown }) << int(exception);

        EXPECT_EQ(Read(agent.address(), "public", { kLaNames }, 1, lists, set, error), 1);
        EXPECT_FALSE(set);
        EXPECT_EQ(error, unknown);

        char* oids = nullptr;
        char* names = nullptr;
        char* data = nullptr;
        char* raw = nullptr;
        char buffer[1024] = "";
        EXPECT_EQ(allMibs(agent.address().c_str(), "public", "private", &oids, &names, &data, &raw, buffer), 1);
        // For a walk of everything the exception is a normal end rather than an error: the call
        // succeeds with no entries, where the column walk above fails.
        EXPECT_EQ(std::string(buffer), "OK");
        EXPECT_TRUE(take(oids).empty());
        EXPECT_TRUE(take(data).empty());
        // These two lists are not compared, but they still have to be freed.
        freeString(names);
        freeString(raw);
    }
}

TEST_F(QuenraSnmpTest, WalksEverythingBySelection)
{
    ASSERT_TRUE(m_server.start());
    // Makes one call and frees all four lists through take, so the checks below work on plain
    // copies.
    const auto walk = [&](const char* selection) {
        char* oids = nullptr;
        char* names = nullptr;
        char* data = nullptr;
        char* raw = nullptr;
        char buffer[1024] = "";
        Walk done;
        done.result = allMibs(m_server.address().c_str(), "public", selection, &oids, &names, &data, &raw, buffer);
        done.oids = take(oids);
        done.names = take(names);
        done.data = take(data);
        done.raw = take(raw);
        done.error = buffer;
        return done;
    };
    // rfind from place 0 can match only at the start. The prefixes end in a dot so that
    // 1.3.6.1.2.1.1. does not take in 1.3.6.1.2.1.11.30.0.
    const auto inGroup = [](const std::string& oid, const std::string& prefix) { return oid.rfind(prefix, 0) == 0; };
    const Walk everything = walk("standard private");
    EXPECT_EQ(everything.result, 1);
    EXPECT_EQ(everything.error, "OK");
    ASSERT_FALSE(everything.oids.empty());
    EXPECT_EQ(everything.oids.front(), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(everything.oids.back(), "1.3.6.1.4.1.2021.10.1.101.3");
    EXPECT_EQ(everything.names.size(), everything.oids.size());
    EXPECT_EQ(everything.raw.size(), everything.oids.size());

    const Walk system = walk("system");
    // The selections that include private go on to the agent's last object and give 1; system and
    // standard stop before it and give 0.
    EXPECT_EQ(system.result, 0);
    EXPECT_EQ(system.error, "");
    ASSERT_FALSE(system.oids.empty());
    for (const std::string& oid : system.oids)
        EXPECT_TRUE(inGroup(oid, "1.3.6.1.2.1.1.")) << oid;

    const Walk standard = walk("standard");
    EXPECT_EQ(standard.result, 0);
    // This is the last object the agent has before the private ones begin.
    EXPECT_EQ(standard.oids.back(), kAuthenTraps);

    const Walk privateOnly = walk("private");
    EXPECT_EQ(privateOnly.result, 1);
    // The number of objects the test agent shows in this group, so it follows from how that agent
    // is set up.
    EXPECT_EQ(privateOnly.oids.size(), 24u);
    for (const std::string& oid : privateOnly.oids)
        EXPECT_TRUE(inGroup(oid, "1.3.6.1.4.1.2021.")) << oid;

    const Walk snmpGroup = walk("snmp");
    EXPECT_EQ(snmpGroup.oids, std::vector<std::string> { kAuthenTraps });
}

TEST_F(QuenraSnmpTest, SetsEveryTypeWord)
{
    ASSERT_TRUE(m_server.start());
    struct Case {
        std::string oid;
        std::string value;
        std::string type;
        int result;
        std::string error;
    };
    const std::string notSupported = "\" is not yet supported, contact Quenra AG.";
    const std::string badValue
        = "The requested operation tried to change a variable but it specified either a syntax or value error.";
    // Three kinds of refusal: the agent's own answer for a type the object does not take or an
    // object it does not know, a known type word that cannot be sent, and a word that is no type.
    // Upper and lower case in the words make no difference. The error texts have no
    // "SnmpMgrRequest(): " before them, unlike those of a read.
    const Case cases[] = {
        { kAuthenTraps, "1", "INTEGER", 1, "" },
        { kAuthenTraps, "2", "integer32", 1, "" },
        { kSysContact, "admin@example.com", "OctetString", 1, "" },
        { kAuthenTraps, "1", "counter32", 0, badValue },
        { kAuthenTraps, "1", "gauge32", 0, badValue },
        { kAuthenTraps, "1", "timeticks", 0, badValue },
        { kAuthenTraps, "1", "unsigned32", 0, badValue },
        { "1.3.6.1.2.1.1.99.0", "1", "integer", 0, "The requested operation identified an unknown variable." },
        { kAuthenTraps, "1", "bits", 0, "The encoding type \"bits" + notSupported },
        { kAuthenTraps, "1", "counter64", 0, "The encoding type \"counter64" + notSupported },
        { kAuthenTraps, "1", "ipaddress", 0, "The encoding type \"ipaddress" + notSupported },
        { kAuthenTraps, "1", "objectidentifier", 0, "The encoding type \"objectidentifier" + notSupported },
        { kAuthenTraps, "1", "opaque", 0, "The encoding type \"opaque" + notSupported },
        { kAuthenTraps, "1", "sequence", 0, "The encoding type \"sequence" + notSupported },
        { kAuthenTraps, "1", "sequenceof", 0, "The encoding type \"sequenceof" + notSupported },
        { kAuthenTraps, "1", "null", 0, "Invalid field type: null" },
        { kAuthenTraps, "1", "float", 0, "Invalid field type: float" },
    };
    for (const Case& c : cases) {
        char buffer[1024] = "";
        EXPECT_EQ(
            setData(m_server.address().c_str(), "private", c.oid.c_str(), c.value.c_str(), c.type.c_str(), buffer),
            c.result)
            << c.type;
        EXPECT_EQ(std::string(buffer), c.error) << c.type;
    }
    Lists lists;
    bool set = false;
    std::string error;
    // The last accepted set of the integer gave it 2, and the refused ones all tried to write 1,
    // so reading 2 shows that none of them reached the object.
    Read(m_server.address(), "public", { kAuthenTraps, kSysContact }, 0, lists, set, error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(lists.data, (std::vector<std::string> { "2", "admin@example.com" }));
}

TEST_F(QuenraSnmpTest, AnIntegerPastThirtyTwoBitsSetsNoValueOfItsLowBits)
{
    ASSERT_TRUE(m_server.start());
    char buffer[1024] = "";
    // Starts from 2, because both numbers below would become 1 if cut to 32 bits, and the object
    // accepts 1.
    ASSERT_EQ(setData(m_server.address().c_str(), "private", kAuthenTraps.c_str(), "2", "integer", buffer), 1)
        << buffer;
    // 4294967297 is 1 in its low 32 bits, a value the object takes.
    for (const char* value : { "4294967297", "-4294967295" }) {
        // -4294967295 is -2^32 + 1, so it too is 1 in its low 32 bits. The set must fail and leave
        // the 2 in place.
        EXPECT_EQ(setData(m_server.address().c_str(), "private", kAuthenTraps.c_str(), value, "integer", buffer), 0)
            << value;
        Lists lists;
        bool set = false;
        std::string error;
        Read(m_server.address(), "public", { kAuthenTraps }, 0, lists, set, error);
        ASSERT_TRUE(set) << error;
        EXPECT_EQ(lists.data, (std::vector<std::string> { "2" })) << value;
    }
}

TEST_F(QuenraSnmpTest, AnErrorPastTheBufferEndsBeforeTheCharacterThatDoesNotFitWhole)
{
    ASSERT_TRUE(m_server.start());
    // "Invalid field type: " is 20 bytes: 1003 bytes of "é" are left in the
    // buffer, which end in the first byte of the 502nd.
    std::string type;
    for (int i = 0; i < 600; ++i)
        type += "\xC3\xA9";
    char buffer[1024] = "";
    EXPECT_EQ(setData(m_server.address().c_str(), "private", kSysContact.c_str(), "x", type.c_str(), buffer), 0);
    // Of the 1,003 bytes left, 501 characters of two bytes fill 1,002. The last byte stays unused,
    // since it could hold only half a character.
    EXPECT_EQ(std::string(buffer), "Invalid field type: " + type.substr(0, 1002));
}

TEST_F(QuenraSnmpTest, AnObjectOfTooManyNumbersIsShownInItsRefusalInWholeCharacters)
{
    ASSERT_TRUE(m_server.start());
    // "x" and 40 times "é": its first 64 bytes end in the first byte of the 32nd "é".
    std::string named = "x";
    for (int i = 0; i < 40; ++i)
        named += "\xC3\xA9";
    std::string object = named;
    // With the first piece this makes 301 numbers, over the limit of 256. The first piece is no
    // number but still counts as one.
    for (int i = 0; i < 300; ++i)
        object += ".1";
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(m_server.address(), "public", { object }, 0, lists, set, error), 1);
    // "x" and 31 characters of two bytes are 63 bytes; the 32nd would need bytes 64 and 65 and is
    // left out whole.
    EXPECT_EQ(error, "Object identifier has more than 256 numbers: " + named.substr(0, 63));
}

TEST_F(QuenraSnmpTest, AnUnsignedValuePastThirtyTwoBitsSetsNoValueOfItsLowBits)
{
    ASSERT_TRUE(m_server.start());
    const std::string entryLimit = "1.3.6.1.2.1.92.1.1.1.0";
    // Each value as the object holds it after the set: 4294967297 is 1 in its
    // low 32 bits, -1 is the 32 bits of a negative number written unsigned.
    const std::pair<const char*, const char*> cases[] = {
        { "3000000000", "3000000000" },
        { "4294967297", "4294967295" },
        { "-1", "4294967295" },
        { "99999999999999999999", "4294967295" },
    };
    for (const auto& [value, held] : cases) {
        char buffer[1024] = "";
        EXPECT_EQ(setData(m_server.address().c_str(), "gauges", entryLimit.c_str(), value, "gauge32", buffer), 1)
            << buffer;
        Lists lists;
        bool set = false;
        std::string error;
        Read(m_server.address(), "gauges", { entryLimit }, 0, lists, set, error);
        ASSERT_TRUE(set) << error;
        EXPECT_EQ(lists.data, (std::vector<std::string> { held })) << value;
    }
}

TEST_F(QuenraSnmpTest, SettingsAreClamped)
{
    // The result is the first setting as it was applied: 500 is raised to 1000, 20000 lowered to
    // 10000, and 3000 kept. The second one does not show in it.
    EXPECT_EQ(configure(500, 9), 1000);
    EXPECT_EQ(configure(20000, 0), 10000);
    EXPECT_EQ(configure(3000, 2), 3000);
}

TEST_F(QuenraSnmpTest, AClosedPortTimesOut)
{
    // 1000 is the lowest value the first setting takes, which keeps the wait for an answer that
    // never comes short.
    configure(1000, 1);
    const std::string agent = "127.0.0.1:" + std::to_string(tw::testsupport::freeLoopbackPort());
    Lists lists;
    bool set = false;
    std::string error;
    EXPECT_EQ(Read(agent, "public", { kSysName }, 0, lists, set, error), 1);
    EXPECT_FALSE(set);
    // A read puts the name of the failing step before the text; the set below gives the text
    // alone.
    EXPECT_EQ(error, "SnmpMgrRequest(): Timeout");
    char buffer[1024] = "";
    EXPECT_EQ(setData(agent.c_str(), "private", kAuthenTraps.c_str(), "1", "integer", buffer), 0);
    EXPECT_EQ(std::string(buffer), "Timeout");
}

TEST_F(QuenraSnmpTest, AnAddressThatCannotBeUsedOpensNoSession)
{
    char* data = nullptr;
    char* raw = nullptr;
    char* errors = nullptr;
    char buffer[1024] = "";
    // The s suffix keeps the NUL in the literal; a plain "\0" would append nothing. With the NUL
    // of c_str() it closes the list.
    const std::string objects = kSysName + "\0"s;
    // Here the result is 0, as no session was opened, whereas a request that fails within an open
    // session still gives 1.
    EXPECT_EQ(getData("127.0.0.1:notaport", "public", objects.c_str(), 1, 0, &data, &raw, &errors, buffer), 0);
    EXPECT_EQ(data, nullptr);
    // Only the start is compared, as the rest of the text is not fixed by this test.
    EXPECT_EQ(std::string(buffer).rfind("SnmpMgrOpen(): ", 0), 0u) << buffer;
}

TEST_F(QuenraSnmpTest, AnObjectListEndsAtTwoNulsWhateverTheCount)
{
    ASSERT_TRUE(m_server.start());
    char* data = nullptr;
    char* raw = nullptr;
    char* errors = nullptr;
    char buffer[1024] = "";
    // Objects separated by a NUL instead of 0xFF. The count passed is 50, so the library must stop
    // at the two NULs and not read on for 48 more objects.
    const std::string objects = kSysName + "\0"s + kLaNames + ".3\0\0"s;
    EXPECT_EQ(getData(m_server.address().c_str(), "public", objects.c_str(), 50, 0, &data, &raw, &errors, buffer), 1);
    const auto values = take(data);
    freeString(raw);
    freeString(errors);
    ASSERT_EQ(values.size(), 2u) << buffer;
    EXPECT_EQ(values[1], "Load-15");
    // Freeing a null list must do nothing, which take relies on when a call returned no list.
    freeString(nullptr);
}

// A list of more objects than memory can hold as the library's own list
// fails the read with that reason, where the allocation failure was thrown
// out of the export and ended the calling process.
TEST_F(QuenraSnmpTest, AnObjectListMemoryCannotHoldFailsTheRead)
{
    if (tw::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process where an allocation fails";
    // 2 << 20 is 2,097,152 objects at two bytes each, about 4 MiB of text. The limit of 48 << 20
    // bytes leaves 24 bytes for each object, too little for the library's own list of them.
    constexpr int kObjects = 2 << 20;
    std::string objects;
    for (int object = 0; object < kObjects; ++object)
        objects += "1\xFF";
    // Turns the last separator into a NUL, which with that of c_str() ends the list.
    objects.back() = '\0';
    // Nothing listens on this port, so a list that did fit after all would end in a timeout text
    // and not in "Out of memory".
    const std::string agent = "127.0.0.1:" + std::to_string(tw::testsupport::freeLoopbackPort());
    // The text of the objects is built before this, outside the limit, so the allocation that
    // fails is one made during the call.
    const std::optional<bool> failed = tw::testsupport::RunsWithAddressSpaceLimit(48 << 20, [&] {
        char* data = nullptr;
        char* raw = nullptr;
        char* errors = nullptr;
        char buffer[1024] = "";
        const int result = getData(agent.c_str(), "public", objects.c_str(), kObjects, 0, &data, &raw, &errors, buffer);
        return result == 0 && data == nullptr && std::string(buffer) == "Out of memory";
    });
    // An empty optional also fails this comparison, so a run that brought back no answer does not
    // count as a pass.
    EXPECT_EQ(failed, std::optional<bool>(true));
}

} // namespace quenra_snmp_test
