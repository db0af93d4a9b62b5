/*
 * Recognises, builds, lists and removes the entries of one extended right in an access list held
 * in memory. IsExtendedRightEntry decides what belongs to the right, and listing and removal both
 * go through it, so they agree on the entries they handle. Trustees leave the list as the text
 * TrusteeText gives, which is also the text an account is matched against. Loading the list and
 * putting it back is the caller's work.
 */
#include "agentlibs/ldap/ExtendedRightEntries.h"

#include <algorithm>

#include "platform/codec/CharClass.h"

namespace tw::agentlibs::ldap {

std::string BracedRightGuid(std::string_view rightGuid)
{
    return "{" + std::string(rightGuid) + "}";
}

std::string TrusteeText(const ObjectAce& entry)
{
    if (const auto* sid = std::get_if<secdesc::Sid>(&entry.trustee))
        return sid->toString();
    return std::get<std::string>(entry.trustee);
}

bool IsExtendedRightEntry(const ObjectAce& entry, std::string_view bracedGuid)
{
    // The mask must be equal, not merely contain the bit: an entry that grants this and another
    // access is not taken for the right's.
    return entry.mask == kControlAccess && (entry.flags & kObjectTypePresent) != 0
        && text::EqualsNoCase(entry.objectType, bracedGuid);
}

ObjectAce ExtendedRightEntry(std::string_view account, std::string_view bracedGuid, bool deny)
{
    return { deny ? kAccessDeniedObject : kAccessAllowedObject, kObjectTypePresent, kControlAccess,
        std::string(bracedGuid), std::string(account) };
}

RightHolders ExtendedRightHolders(const ObjectAcl& acl, std::string_view bracedGuid)
{
    RightHolders holders;
    for (const ObjectAce& entry : acl) {
        if (!IsExtendedRightEntry(entry, bracedGuid))
            continue;
        // An entry of another type, such as an audit entry, goes into neither list.
        if (entry.type == secdesc::kAccessAllowed || entry.type == kAccessAllowedObject)
            holders.granted.push_back(TrusteeText(entry));
        else if (entry.type == secdesc::kAccessDenied || entry.type == kAccessDeniedObject)
            holders.denied.push_back(TrusteeText(entry));
    }
    return holders;
}

bool TrusteeMatches(std::string_view trustee, std::string_view account)
{
    if (account.find('\\') == std::string_view::npos) {
        // For the account "jdoe" the trustee "CORP\jdoe" is cut to "jdoe" and matches; a SID's
        // text has no "\" and stays whole.
        const auto separator = trustee.find('\\');
        if (separator != std::string_view::npos)
            trustee.remove_prefix(separator + 1);
    }
    return text::EqualsNoCase(trustee, account);
}

bool RemoveExtendedRightEntries(ObjectAcl& acl, std::string_view account, std::string_view bracedGuid)
{
    // The entries that stay keep their order, which matters because an access list is evaluated in
    // order.
    const auto removed = std::erase_if(acl, [&](const ObjectAce& entry) {
        return IsExtendedRightEntry(entry, bracedGuid) && TrusteeMatches(TrusteeText(entry), account);
    });
    return removed != 0;
}

} // namespace tw::agentlibs::ldap
