/*
 * Stores each text under its code in a hash map and hands out pointers to the stored strings.
 */
#include "platform/winerror/MessageTable.h"

namespace tw::winerror {

MessageTable::MessageTable(std::initializer_list<std::pair<std::uint32_t, std::string_view>> entries)
{
    m_texts.reserve(entries.size());
    // emplace keeps the first text when a code is listed twice.
    for (const auto& [code, text] : entries)
        m_texts.emplace(code, std::string(text));
}

MessageTable::MessageTable(std::unordered_map<std::uint32_t, std::string> texts)
    : m_texts(std::move(texts))
{
}

const std::string* MessageTable::Find(std::uint32_t code) const
{
    const auto it = m_texts.find(code);
    return it == m_texts.end() ? nullptr : &it->second;
}

} // namespace tw::winerror
