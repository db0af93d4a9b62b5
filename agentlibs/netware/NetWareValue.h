#pragma once
// One attribute value as the directory client hands it over: the bytes of
// the value in the layout of its syntax, 32-bit numbers little-endian.
//   texts (syntaxes 1 to 5, 10 and the text field types): the text and a NUL;
//   Boolean (7): one byte;   Counter, Integer, Interval, Time: 32 bits;
//   Case Ignore List (6): 32-bit count, then each text and a NUL;
//   Net Address (12): 32-bit type, 32-bit length, the bytes;
//   Octet String (9): 32-bit length, the bytes;
//   Object ACL (17): attribute name, NUL, subject name, NUL, 32-bit privileges;
//   Path (15): 32-bit name space, volume, NUL, path, NUL.
// The readers never pass the end: what is missing reads as 0 or empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agentlibs::netware {

// A cursor over one value.
class NetWareValueReader {
public:
    explicit NetWareValueReader(std::string_view bytes)
        : m_rest(bytes)
    {
    }

    std::uint32_t Number();
    // Up to the next NUL (or the end), which is passed.
    std::string_view Text();
    std::string_view Bytes(std::uint32_t length);
    bool AtEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

void AppendNumber(std::string& value, std::uint32_t number);
void AppendText(std::string& value, std::string_view text);

// The texts of a Case Ignore List value.
std::vector<std::string> ReadTextList(std::string_view value);

} // namespace tw::agentlibs::netware
