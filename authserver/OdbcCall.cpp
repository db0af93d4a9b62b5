/*
 * Runs a numbered ODBC library call on an OdbcCall and moves such calls over a stream socket.
 * CallOdbcLibrary() passes the parameters by position, then copies what the library allocated into
 * the output slots and frees it. The encode and decode functions must agree on field order, since
 * the channel form carries no field names. WriteMessage() and ReadMessage() put a length before
 * each encoded call. The read ops share one cursor inside the library: op 20 prepares it, 17, 19
 * and 21 read from it and 18 ends it, so they depend on being run in one process.
 */
#include "authserver/OdbcCall.h"

#include "common/net/RawRequestLayout.h"
#include "common/net/WireFormat.h"
#include "libs/odbc/include/quenra_odbc/QuenraOdbc.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tw::authserver {
namespace {

// These two size buffers that the library fills without being told how large they are, so they
// must not be made smaller than what it may write.
constexpr std::size_t kFolderBytes = 1024;
constexpr std::size_t kCountBytes = 256;
// The upper limit for a length read from the channel, checked before memory is set aside for the
// message.
constexpr std::uint32_t kLargestMessage = 1u << 30;

// The first `walked` bytes and zeros up to the wire size: the walked bytes
// and one more NUL, at least two bytes.
std::string wireForm(const char* bytes, std::size_t walked)
{
    std::string wire(bytes, walked);
    // The resize adds the closing NUL. The entries "a" and "b" walk 4 bytes and become 5; an empty
    // list walks 0 and still becomes 2 NUL bytes.
    wire.resize(std::max<std::size_t>(walked + 1, 2), '\0');
    return wire;
}

// A list the library returned: `count` entries when it is known (0 or more),
// else up to the first empty entry. The list is freed.
void takeList(OdbcCall& call, std::size_t slot, char* list, int count)
{
    // A null list leaves the slot unset, which the reply keeps apart from an empty list.
    if (!list)
        return;
    std::size_t walked = 0;
    // With a known count, empty entries are stepped over as one byte each. The entries "a", "",
    // "b" with count 3 walk 2 + 1 + 2 = 5 bytes; without the count the walk would stop after "a",
    // at 2.
    if (count >= 0) {
        for (int i = 0; i < count; ++i)
            walked += std::strlen(list + walked) + 1;
    } else {
        while (list[walked] != '\0')
            walked += std::strlen(list + walked) + 1;
    }
    // The bytes must be copied before the library's buffer is freed on the next line.
    call.outputs[slot] = wireForm(list, walked);
    ODBCFreeString(list);
}

// Copies a single text and leaves `text` with its owner. "ab" counts 3 bytes with its NUL and is
// sent as 4; an empty text is sent as 2.
void takeText(OdbcCall& call, std::size_t slot, const char* text)
{
    call.outputs[slot] = wireForm(text, std::strlen(text) + 1);
}

void readNext(OdbcCall& call)
{
    // The row has as many values as the cursor has columns; NULL values are
    // empty entries, so the list cannot be measured by its end.
    char count[kCountBytes] = {};
    // The names are requested only because the call returns them along with the count; they are
    // freed unread.
    char* names = nullptr;
    ODBCxReadColumns(count, &names);
    ODBCFreeString(names);
    char* values = nullptr;
    call.result = ODBCxReadNext(&values, call.error);
    // After a failed read the column count says nothing about the list, so -1 makes takeList()
    // stop at the first empty entry.
    takeList(call, 0, values, call.result ? std::atoi(count) : -1);
}

// Writes a 4-byte little-endian length and then the bytes, so a text may hold NULs. "ab" becomes
// 2, 0, 0, 0, 'a', 'b'.
void putText(std::string& out, std::string_view text)
{
    std::uint8_t length[4];
    net::storeLe32(length, static_cast<std::uint32_t>(text.size()));
    out.append(reinterpret_cast<const char*>(length), sizeof length);
    out.append(text);
}

// Reads the texts put by putText in turn.
class Reader {
public:
    // The reader keeps a view and copies nothing, so the bytes must outlive it and the views that
    // text() returns.
    explicit Reader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    std::optional<std::uint32_t> number()
    {
        if (m_bytes.size() < 4)
            return std::nullopt;
        const std::uint32_t value = net::loadLe32(reinterpret_cast<const std::uint8_t*>(m_bytes.data()));
        m_bytes.remove_prefix(4);
        return value;
    }
    // When the length exceeds what is left, its four bytes have already been consumed. A caller
    // must therefore give up on an empty result and not try another read.
    std::optional<std::string_view> text()
    {
        const auto length = number();
        if (!length || *length > m_bytes.size())
            return std::nullopt;
        const std::string_view value = m_bytes.substr(0, *length);
        m_bytes.remove_prefix(*length);
        return value;
    }
    std::optional<char> byte()
    {
        if (m_bytes.empty())
            return std::nullopt;
        const char value = m_bytes.front();
        m_bytes.remove_prefix(1);
        return value;
    }
    // Lets the decoders turn down input with bytes left over after the last field.
    bool atEnd() const { return m_bytes.empty(); }

private:
    std::string_view m_bytes;
};

// Repeats send or recv until all `size` bytes are through, since a stream socket may move fewer
// per call. False can come after part of the bytes has moved; a size of 0 succeeds without
// touching the socket.
bool transfer(int fd, char* bytes, std::size_t size, bool sending)
{
    std::size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would by default end the process.
        const ssize_t count
            = sending ? ::send(fd, bytes + done, size - done, MSG_NOSIGNAL) : ::recv(fd, bytes + done, size - done, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // A recv count of 0 is the end of the stream, which is a failure here because bytes are
        // still owed.
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

void OdbcCall::refuse(std::string_view text)
{
    result = 0;
    // Leaves room for the NUL: of a longer text the first 511 bytes are kept.
    const std::size_t length = std::min(text.size(), kErrorBytes - 1);
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

// The range 13 to 22 takes in ops 17, 18, 19 and 21. They name no data source, but they use the
// cursor op 20 opened and so must run where op 20 ran.
bool OpensDataSource(std::uint32_t op)
{
    return op == 1 || (op >= 4 && op <= 7) || op == 9 || op == 11 || (op >= 13 && op <= 22);
}

// Ops 10, 15, 17 and 18 hand the library no error buffer, so call.error keeps the text it came
// with. An output the library did not supply as a list stays unset.
void CallOdbcLibrary(std::uint32_t op, OdbcCall& call)
{
    switch (op) {
    case 1:
        call.result = ODBCAddRecord(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 2:
        call.result = ODBCCopyDatabase(call.p(0), call.p(1), std::atoi(call.p(2)), call.error);
        return;
    case 3:
        call.result = ODBCCreateAccessSystemDSN(call.p(0), call.p(1), call.p(2), call.error);
        return;
    case 4: {
        char* statement = nullptr;
        call.result = ODBCCreateTable(call.p(0), call.p(1), call.p(2), call.p(3), call.error, &statement);
        // takeText() only copies, so the statement is freed here.
        if (statement) {
            takeText(call, 0, statement);
            ODBCFreeString(statement);
        }
        return;
    }
    case 5:
        call.result = ODBCDeleteAllRecords(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 6:
        call.result = ODBCDeleteByField(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    case 7:
        call.result = ODBCExecuteSQL(call.p(0), call.p(1), call.p(2), call.error);
        return;
    case 9: {
        char* labels = nullptr;
        char* values = nullptr;
        call.result = ODBCGetDSNInfo(call.p(0), call.p(1), &labels, &values, call.error);
        // The result doubles as the entry count of both lists. A negative result makes takeList()
        // walk to the first empty entry instead.
        takeList(call, 0, labels, call.result);
        takeList(call, 1, values, call.result);
        return;
    }
    case 10: {
        // Zeroed so that takeText() finds an end even if the library writes nothing.
        char folder[kFolderBytes] = {};
        call.result = ODBCGetPersonalFolder(call.p(0), call.p(1), folder);
        takeText(call, 0, folder);
        return;
    }
    case 11: {
        // List i goes to output slot i, so kOdbcItemCount must be at least 12.
        std::array<char*, 12> lists {};
        call.result = ODBCListAllColumns(call.p(0), call.p(1), call.p(2), &lists[0], &lists[1], &lists[2], &lists[3],
            &lists[4], &lists[5], &lists[6], &lists[7], &lists[8], &lists[9], &lists[10], &lists[11], call.error);
        for (std::size_t i = 0; i < lists.size(); ++i)
            takeList(call, i, lists[i], call.result);
        return;
    }
    case 12: {
        char* names = nullptr;
        char* descriptions = nullptr;
        call.result = ODBCListAllDataSources(call.p(0), &names, &descriptions, call.error);
        takeList(call, 0, names, call.result);
        takeList(call, 1, descriptions, call.result);
        return;
    }
    case 13: {
        std::array<char*, 5> lists {};
        call.result = ODBCListAllTables(
            call.p(0), call.p(1), &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], call.error);
        for (std::size_t i = 0; i < lists.size(); ++i)
            takeList(call, i, lists[i], call.result);
        return;
    }
    case 14:
        call.result = ODBCRecordExists(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 15: {
        char* report = nullptr;
        call.result = ODBCSQLGetTypeInfo(call.p(0), call.p(1), &report);
        takeList(call, 0, report, call.result);
        return;
    }
    case 16:
        call.result = ODBCUpdateRecord(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    case 17: {
        char count[kCountBytes] = {};
        char* names = nullptr;
        call.result = ODBCxReadColumns(count, &names);
        takeText(call, 0, count);
        // The count arrives as decimal text: "3" makes takeList() step over exactly three names.
        // After a failure the list is measured by its end.
        takeList(call, 1, names, call.result ? std::atoi(count) : -1);
        return;
    }
    case 18:
        call.result = ODBCxReadEnd();
        return;
    case 19:
        readNext(call);
        return;
    case 20:
        call.result = ODBCxReadPrepare(call.p(0), call.p(1), call.p(2), call.p(3), call.error);
        return;
    case 21: {
        char* values = nullptr;
        char rowCount[kCountBytes] = {};
        // Stays -1 unless the library reports a number of entries, and then the list is measured
        // by its end.
        int entries = -1;
        call.result = ODBCxReadNextEx(&values, rowCount, &entries, call.error);
        takeList(call, 0, values, entries);
        takeText(call, 1, rowCount);
        return;
    }
    case 22:
        call.result = ODBCUpdateRecords(call.p(0), call.p(1), call.p(2), call.p(3), call.p(4), call.error);
        return;
    default:
        call.refuse(rawrequest::kUnsupportedText);
        return;
    }
}

// Writes the op and then every parameter slot in order, used or not, so the decoder needs no
// count.
std::string EncodeOdbcRequest(std::uint32_t op, const OdbcCall& call)
{
    std::string out;
    std::uint8_t number[4];
    net::storeLe32(number, op);
    out.append(reinterpret_cast<const char*>(number), sizeof number);
    for (const std::string& param : call.params)
        putText(out, param);
    return out;
}

bool DecodeOdbcRequest(std::string_view bytes, std::uint32_t& op, OdbcCall& call)
{
    Reader reader(bytes);
    const auto number = reader.number();
    if (!number)
        return false;
    op = *number;
    for (std::string& param : call.params) {
        const auto text = reader.text();
        // A parameter must arrive with the closing NUL that p() and list walks rely on. A slot
        // left as an empty string is refused too, so the sender fills unused slots with a lone
        // NUL, as HandleOdbcRequest() does.
        if (!text || text->empty() || text->back() != '\0')
            return false;
        param = std::string(*text);
    }
    // False may come after `op` and some parameters were already overwritten, so the call must not
    // be used then.
    return reader.atEnd();
}

std::string EncodeOdbcReply(const OdbcCall& call)
{
    std::string out;
    std::uint8_t number[4];
    // A negative result survives the unsigned form: -1 is sent as four 0xFF bytes and cast back on
    // decoding.
    net::storeLe32(number, static_cast<std::uint32_t>(call.result));
    out.append(reinterpret_cast<const char*>(number), sizeof number);
    putText(out, call.error);
    for (const auto& output : call.outputs) {
        // The flag byte tells an unset output from an empty one. An unset output takes 5 bytes:
        // flag 0 and a length of 0.
        out += output ? '\1' : '\0';
        putText(out, output.value_or(std::string()));
    }
    return out;
}

bool DecodeOdbcReply(std::string_view bytes, OdbcCall& call)
{
    Reader reader(bytes);
    const auto result = reader.number();
    const auto error = reader.text();
    // The text must leave room for its NUL in call.error: 511 bytes pass, 512 are refused.
    if (!result || !error || error->size() >= OdbcCall::kErrorBytes)
        return false;
    call.result = static_cast<int>(*result);
    std::memcpy(call.error, error->data(), error->size());
    call.error[error->size()] = '\0';
    for (auto& output : call.outputs) {
        const auto present = reader.byte();
        const auto text = reader.text();
        if (!present || !text)
            return false;
        // An absent output clears its slot, so nothing from an earlier use of `call` remains.
        if (*present)
            output = std::string(*text);
        else
            output.reset();
    }
    return reader.atEnd();
}

bool WriteMessage(int fd, std::string_view message)
{
    std::string framed;
    // The frame has the same shape as a text inside a message: "abc" goes out as 7 bytes. A
    // message above kLargestMessage would be turned down by ReadMessage().
    putText(framed, message);
    return transfer(fd, framed.data(), framed.size(), true);
}

// An empty message comes back as an empty string, while nullopt means failure. After a failure the
// stream may stand inside a frame, so later reads on it would be out of step.
std::optional<std::string> ReadMessage(int fd)
{
    char length[4];
    if (!transfer(fd, length, sizeof length, false))
        return std::nullopt;
    const std::uint32_t size = net::loadLe32(reinterpret_cast<const std::uint8_t*>(length));
    if (size > kLargestMessage)
        return std::nullopt;
    std::string message(size, '\0');
    if (!transfer(fd, message.data(), size, false))
        return std::nullopt;
    return message;
}

} // namespace tw::authserver
