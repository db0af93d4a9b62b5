/*
 * Turns a security descriptor into account names and decoded entries, then into one line of text.
 * Parsing resolves each SID through the caller's name cache and copies the results, so formatting
 * needs neither the descriptor nor the cache.
 */
#include "agentmodule/src/security/SecurityInfo.h"

namespace tw::quenra::security {

void SecurityInfo::parse(const secdesc::SecurityDescriptor* descriptor, SidNameCache& names)
{
    clear();
    if (!descriptor)
        return;
    // Set for any descriptor given, even one without owner, group or lists.
    m_valid = true;
    if (descriptor->owner)
        m_owner = names.lookup(*descriptor->owner).value_or(SidNames {});
    if (descriptor->group)
        m_group = names.lookup(*descriptor->group).value_or(SidNames {});
    for (const auto* list : { &descriptor->dacl, &descriptor->sacl }) {
        if (!*list)
            continue;
        for (const secdesc::Ace& ace : **list)
            m_entries.push_back(AceRecord {
                names.lookup(ace.sid).value_or(SidNames {}), ace.type, ace.flags, decodeAccessMask(ace.mask) });
    }
}

void SecurityInfo::parse(std::string_view selfRelative, SidNameCache& names)
{
    const auto descriptor = secdesc::SecurityDescriptor::decode(selfRelative);
    // The pointer refers to the local descriptor, which outlives this call; nothing keeps it
    // afterwards.
    parse(descriptor ? &*descriptor : nullptr, names);
}

void SecurityInfo::clear()
{
    m_valid = false;
    m_owner = {};
    m_group = {};
    m_entries.clear();
}

std::string SecurityInfo::format() const
{
    std::vector<std::string> parts;
    if (!m_owner.name.empty())
        parts.push_back("Owner=" + m_owner.name);
    for (const AceRecord& entry : m_entries) {
        const std::string flags = aceFlagsText(entry.flags);
        // An entry with flags reads "Allow=Inherit_only=(Everyone, R)"; a type above 3 has no
        // word, so its text starts with "=".
        std::string text(aceTypeWord(entry.type));
        if (!flags.empty())
            text += "=" + flags;
        text += "=(" + entry.account.name;
        if (!entry.account.name.empty())
            text += ", ";
        text += accessLettersText(entry.letters) + ")";
        parts.push_back(std::move(text));
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

} // namespace tw::quenra::security
