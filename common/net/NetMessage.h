#pragma once
// CNetMessage: builds, parses, sends and receives the messages of WireFormat.h.
//
// An object holds one message image (header and field records) and, after a
// parse, typed slot tables from which callers read the values. A message
// kind (CAgentMessage, CAuthSvrMessage) supplies the slot counts, the field
// names and the error reporting. An object is built for one kind and reused:
// Reset (or Clear), puts, Send; or Receive, then gets.
//
// Texts are UTF-8. String fields travel as Latin-1 ('?' for characters above
// U+00FF); StringArray entries as Latin-1 or, with the Unicode flag, UTF-16LE.
//
// The transport exists in the two revisions of TransportPolicy. Failures of
// Send and Receive return false and leave in the caller's holder
// "Disconnection", a Winsock text, or the kind's last error text; reports go
// to the kind's ReportError and the host's log.
//
// An object is used by one thread at a time.

#include "common/net/Blowfish.h"
#include "common/net/ProtocolConstants.h"
#include "common/net/SocketOptions.h"
#include "common/net/TransportPolicy.h"
#include "common/net/WireFormat.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::net {

class CommsHost;
class SessionSocket;

// Slots per field type; an index at or above the count makes a message malformed.
struct SlotCounts {
    std::uint32_t bools = 0;
    std::uint32_t strings = 0;
    std::uint32_t stringArrays = 0;
    std::uint32_t uints = 0;
    std::uint32_t uintArrays = 0;
};

// Image sizes written by the transport, in bytes.
struct MessageSizes {
    std::uint32_t beforeCompression = 0; // last send
    std::uint32_t afterCompression = 0; // last send
    std::uint32_t beforeInflating = 0; // last receive
    std::uint32_t afterInflating = 0; // last receive
};

class CNetMessage {
public:
    // Images up to this size never allocate again; larger ones grow by at
    // least this much beyond the need.
    static constexpr std::size_t kInlineCapacity = 8000;

    virtual ~CNetMessage();
    CNetMessage(const CNetMessage&) = delete;
    CNetMessage& operator=(const CNetMessage&) = delete;

    // --- header --------------------------------------------------------------
    // Drops every field and a grown image; writes the header {0, the object's
    // mode, the object's Unicode flag, opcode}.
    void Reset(std::uint32_t opcode);
    // Drops every field; opcode, mode and flags stay.
    void Clear();
    std::uint32_t GetOpcode() const;
    void SetOpcode(std::uint32_t opcode);
    // Mode requested for sending; after a receive, the received mode.
    void SetEncryption(std::uint32_t mode);
    std::uint32_t GetEncryption() const { return m_encryption; }
    // Flag bit 31: StringArray entries as UTF-16LE.
    void SetUnicode(bool on);
    // Flag bit 30 (compression requested); always clears bit 29.
    void SetCompression(bool on);
    // The flags of the last parsed header (or as set above).
    bool IsUnicode() const { return m_unicode; }
    bool IsCompressionRequested() const { return m_compressionRequested; }
    bool IsCompressed() const { return m_compressed; }
    // Session strings of mode 3; an empty text means none.
    void SetSendSessionKey(std::string_view text) { m_sendSession = text; }
    void SetReceiveSessionKey(std::string_view text) { m_receiveSession = text; }
    const std::string& GetSendSessionKey() const { return m_sendSession; }
    const std::string& GetReceiveSessionKey() const { return m_receiveSession; }

    const SlotCounts& GetSlotCounts() const { return m_counts; }
    // The used bytes of the image, header included.
    std::span<const std::uint8_t> GetImage() const { return { m_image.data(), m_used }; }
    std::size_t GetCapacity() const { return m_image.size(); }
    const MessageSizes& GetSizes() const { return m_sizes; }

    // --- adding fields (each appends one record) -----------------------------
    void AddField(
        std::uint32_t index, std::uint32_t type, std::uint32_t reserved, const void* bytes, std::size_t length);
    void PutBool(std::uint32_t index, bool value);
    void PutUInt(std::uint32_t index, std::uint32_t value);
    // The message's one binary value; a second one replaces the first.
    void PutBinary(std::uint32_t index, const void* bytes, std::size_t length);
    void PutString(std::uint32_t index, std::string_view text);
    // Entries in UTF-16LE when the object's Unicode flag is set, else Latin-1.
    // An entry that begins with U+00FF goes with a ZERO WIDTH SPACE (UTF-16)
    // or a blank (Latin-1) in front, as its first byte FF would read as an
    // empty entry and split it in two; a NUL in an entry goes as a blank.
    void PutStringArray(std::uint32_t index, const std::vector<std::string>& entries);
    // Always Latin-1, with the same guard.
    void PutStringList(std::uint32_t index, const std::vector<std::string>& entries);
    void PutUIntArray(std::uint32_t index, std::span<const std::uint32_t> values);
    // The blob convention: word 0 is the byte count, the bytes follow.
    void PutBlob(std::uint32_t index, const void* bytes, std::size_t length);

    // --- reading fields (after a parse) ------------------------------------
    // Unparsed, empty or out-of-range slots give false, 0, "" or an empty array.
    bool GetBool(std::uint32_t slot) const;
    std::uint32_t GetUInt(std::uint32_t slot) const;
    const std::string& GetString(std::uint32_t slot) const;
    const std::vector<std::string>& GetStringArray(std::uint32_t slot) const;
    const std::vector<std::uint32_t>& GetUIntArray(std::uint32_t slot) const;
    // The StringArray slot in block mode, sized to its entries.
    void GetStringBlock(std::uint32_t slot, text::CBlockStringArray& block) const;
    // The bytes of a blob: as many as word 0 says, at most as many as the field holds.
    std::vector<std::uint8_t> GetBlob(std::uint32_t slot) const;
    // The binary value's record data (padded to a multiple of 4); empty when
    // there is none. Valid until the image changes.
    std::span<const std::uint8_t> GetBinary() const;

    // --- parsing and diagnostics -------------------------------------------
    // Validates every record, then stores the values; false (and empty slots)
    // when the message is malformed. The console revision reports why in the
    // host's log ("Error Pre-analyzing Received Message"); `socket` is named
    // in that report.
    bool Analyze(Socket socket = kInvalidSocket);
    // Parses again and returns one aligned "name ...: value" line per field.
    std::vector<std::string> Dump();
    // Copies the image, sizes, session strings, mode and flags, then parses.
    void CopyFrom(const CNetMessage& other);
    // The image size that compressing the body would give, or the current size.
    std::size_t GetCompressedSize() const;

    // --- transport ----------------------------------------------------------
    // `socket` is the caller's connected TCP socket.
    bool Send(Socket socket, std::string& holder);
    // True when a message was read and decoded, whether or not it parsed.
    // The image grows as the body's bytes arrive, not by the size the header
    // announces.
    bool Receive(Socket socket, std::string& holder);
    // Largest message Receive accepts (kMaxMessageSize at first, never more);
    // a header that announces more is refused before any body byte is read,
    // and a compressed body that would inflate to more is not inflated.
    // Opcode-1000 messages, whose requests carry limits of their own, are held
    // to kMaxMessageSize only.
    void SetReceiveLimit(std::uint32_t bytes) { m_receiveLimit = bytes; }
    // Server revision: the time by which the next message received must have
    // arrived whole (time_point::max(), the default: no such time). A read
    // that would wait past it fails as timed out (WSAETIMEDOUT), so that a
    // peer that sends a byte now and then cannot hold the receive for ever.
    void SetReceiveDeadline(std::chrono::steady_clock::time_point deadline) { m_receiveDeadline = deadline; }
    bool SendReceive(Socket socket, std::string& holder);
    bool SendOnly(Socket socket);
    // Send; when `wait`, WaitReadable; then Receive.
    bool Transact(Socket socket, bool wait, std::string& error);
    // False when the peer has gone (console revision; the server's is always true).
    bool CheckConnection(Socket socket, std::string& holder);
    void WaitReadable(Socket socket);

    // The same on a socket that carries its session strings (console
    // revision): see SessionSocket.
    bool Send(const SessionSocket& link, std::string& holder);
    bool Receive(const SessionSocket& link, std::string& holder);
    bool SendReceive(const SessionSocket& link, std::string& holder);
    bool SendOnly(const SessionSocket& link);
    bool Transact(const SessionSocket& link, bool wait, std::string& error);

    // Records, or removes, the session strings of a link.
    static void SetSocketSessionKeys(SessionSocket& link, std::string_view send, std::string_view receive);
    static void RemoveSocketSessionKeys(SessionSocket& link);

    // --- operations of the message kind ------------------------------------
    // Reports a communication error (the text is already formatted) and keeps
    // the thread's last socket error and its text.
    virtual void ReportError(const std::string& text) = 0;
    virtual std::string GetFieldNameByKey(std::uint32_t key) const = 0;
    virtual int GetLastErrorCode() const = 0;
    virtual std::string GetLastErrorText() const = 0;
    std::string GetFieldName(std::uint32_t type, std::uint32_t index) const;

protected:
    CNetMessage(std::uint32_t opcode, const SlotCounts& counts, const TransportPolicy& policy, CommsHost& host);

    const TransportPolicy& policy() const { return m_policy; }
    CommsHost& host() const { return *m_host; }

private:
    struct Slots {
        std::vector<std::uint32_t> bools;
        std::vector<std::uint32_t> uints;
        std::vector<std::string> strings;
        std::vector<std::vector<std::string>> stringArrays;
        std::vector<std::vector<std::uint32_t>> uintArrays;
        std::size_t binaryOffset = 0;
        std::size_t binaryLength = 0;
        // The String, StringArray and UINT Array slots the last parse filled.
        std::vector<bool> filledStrings;
        std::vector<bool> filledStringArrays;
        std::vector<bool> filledUintArrays;
    };
    struct ParseState;

    MessageHeader header() const;
    void writeHeader(const MessageHeader& header);
    void reserve(std::size_t capacity);
    // The record data of a StringArray, in m_fieldData.
    void encodeStringArray(const std::vector<std::string>& entries, bool unicode);

    bool analyze(ParseState& state, Socket socket);
    // Checks every record; stores the values too when `store`. False at the
    // first malformed record.
    bool parseRecords(ParseState& state, bool store);
    bool checkRecord(
        ParseState& state, std::uint32_t index, std::uint32_t type, std::size_t offset, std::uint32_t length);
    void storeRecord(
        ParseState& state, std::uint32_t index, std::uint32_t type, const std::uint8_t* data, std::size_t length);
    // The value part of a dump line for a stored field.
    std::string dumpText(std::uint32_t type, std::uint32_t index) const;
    // Sizes the slot tables to the counts and empties the values the next
    // parse sets in full; texts and arrays are emptied by dropUnfilledSlots.
    void prepareSlots();
    void dropUnfilledSlots();
    void reportParseFailure(const ParseState& state, Socket socket);
    // The lines that close an error report: buffer address and use, the
    // fields read (when given), the socket and the four header words.
    std::vector<std::string> bufferReportLines(Socket socket, const std::uint32_t* fieldsRead = nullptr) const;

    void finishImage();
    bool transmit(Socket socket, std::string& holder);
    bool receiveConsole(Socket socket, std::string& holder);
    bool receiveServer(Socket socket, std::string& holder);
    // Waits for a message and takes its header into the image.
    bool receiveHeader(Socket socket, std::string& holder);
    bool headerAcceptable(const MessageHeader& header, Socket socket);
    // The largest total size accepted for a message with this header.
    std::uint32_t sizeLimit(const MessageHeader& header) const;
    void drain(Socket socket, std::vector<std::string>& lines);
    // Reads the rest of a message whose header is in the image.
    bool readImage(Socket socket, std::uint32_t total, std::string& holder);
    bool decodeBody(Socket socket);
    // Blowfish-CBC over the body, keyed by the header and `session`; false when
    // the cipher refuses the body's length.
    bool cipherBody(bool encrypt, const std::string& session);
    void invertBody();
    bool inflateBody();

    TransportPolicy m_policy;
    CommsHost* m_host;
    SlotCounts m_counts;

    std::vector<std::uint8_t> m_image; // size() is the capacity
    std::size_t m_used = 0;
    std::uint32_t m_opcode = 0;
    std::uint32_t m_encryption = kModeNone;
    bool m_unicode = false;
    bool m_compressionRequested = false;
    bool m_compressed = false;
    MessageSizes m_sizes;
    std::uint32_t m_receiveLimit = kMaxMessageSize;
    std::chrono::steady_clock::time_point m_receiveDeadline = std::chrono::steady_clock::time_point::max();
    std::string m_sendSession;
    std::string m_receiveSession;
    // The link of a Send or Receive in progress on a SessionSocket; null otherwise.
    const SessionSocket* m_link = nullptr;

    bool m_parsed = false;
    Slots m_slots; // storage kept from message to message
    // Kept from message to message: field data being encoded, and a received
    // compressed body while it inflates.
    std::string m_fieldData;
    std::vector<std::uint8_t> m_scratch;
    CBlowfish m_cipher; // keyed anew for each body
};

} // namespace tw::net
