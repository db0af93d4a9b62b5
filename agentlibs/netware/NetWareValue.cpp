/*
 * Takes attribute values apart from front to back, and appends numbers and texts in the same
 * little-endian, NUL-ended layout, so what the appenders write can be read back in the same order.
 */
#include "agentlibs/netware/NetWareValue.h"

#include <algorithm>

namespace tw::agentlibs::netware {

std::uint32_t NetWareValueReader::Number()
{
    std::uint32_t number = 0;
    const std::size_t length = std::min<std::size_t>(4, m_rest.size());
    // The cast through unsigned char keeps a byte such as 0xFF from filling the higher bits. The
    // bytes 2C 01 00 00 give 300.
    for (std::size_t i = 0; i < length; ++i)
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_rest[i])) << (8 * i);
    m_rest.remove_prefix(length);
    return number;
}

std::string_view NetWareValueReader::Text()
{
    // Without a NUL, find gives npos and the minimum takes all that is left.
    const std::size_t end = std::min(m_rest.find('\0'), m_rest.size());
    const std::string_view text = m_rest.substr(0, end);
    m_rest.remove_prefix(std::min(end + 1, m_rest.size()));
    return text;
}

std::string_view NetWareValueReader::Bytes(std::uint32_t length)
{
    const std::string_view bytes = m_rest.substr(0, length);
    m_rest.remove_prefix(bytes.size());
    return bytes;
}

void AppendNumber(std::string& value, std::uint32_t number)
{
    for (int i = 0; i < 4; ++i)
        value.push_back(static_cast<char>((number >> (8 * i)) & 0xFF));
}

void AppendText(std::string& value, std::string_view text)
{
    value.append(text).push_back('\0');
}

std::vector<std::string> ReadTextList(std::string_view value)
{
    std::vector<std::string> texts;
    NetWareValueReader reader(value);
    // The count comes from the value itself, so AtEnd also bounds the loop.
    for (std::uint32_t count = reader.Number(); count > 0 && !reader.AtEnd(); --count)
        texts.emplace_back(reader.Text());
    return texts;
}

} // namespace tw::agentlibs::netware
