#pragma once
// MessageTable: the message texts of one module, keyed by code, as a Windows
// module keeps them in its message resource. Texts are English UTF-8; most
// end with CR LF, and some hold inserts %1 to %99 or the escapes that
// FormatMessageText understands.
//
// MessageTable::System() is the system's table: the texts Windows gives for
// its error codes (socket codes excepted: their texts belong to the socket
// layer). Other components build tables of their own for their modules.
// A table is immutable after construction and may be read from any thread.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tw::winerror {

class MessageTable {
public:
    MessageTable(std::initializer_list<std::pair<std::uint32_t, std::string_view>> entries);
    explicit MessageTable(std::unordered_map<std::uint32_t, std::string> texts);

    // The text of `code`, or null when the table has none. The pointer lives as long as the table.
    const std::string* Find(std::uint32_t code) const;

    // The system's table (built on first use, thread-safe).
    static const MessageTable& System();
    // The network message library's table: the network-management codes
    // 2100 to 2999, which the system's table does not hold.
    static const MessageTable& Network();

private:
    std::unordered_map<std::uint32_t, std::string> m_texts;
};

} // namespace tw::winerror
