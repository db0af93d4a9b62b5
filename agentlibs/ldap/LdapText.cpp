/*
 * Measures argument texts, shapes the filter and attribute names of a search, and copies error
 * texts into the caller's fixed buffer.
 */
#include "agentlibs/ldap/LdapText.h"

#include <cstring>

#include "common/text/SplitText.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/TextCodec.h"

namespace tw::agentlibs::ldap {

namespace ldap_text {

// Bytes alone don't decide: 1,048,578 bytes of ASCII are too long, the same bytes as two-byte
// letters are 524,289 units and fit.
bool tooLong(std::string_view text)
{
    // A UTF-16 unit holds at most three UTF-8 bytes: shorter texts always fit.
    return text.size() > kArgumentUnits && codec::utf8ToUtf16(text).size() > kArgumentUnits;
}

} // namespace ldap_text

bool AnyTooLong(std::initializer_list<std::string_view> texts)
{
    for (const std::string_view text : texts)
        if (ldap_text::tooLong(text))
            return true;
    return false;
}

bool AnyTooLong(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (ldap_text::tooLong(text))
            return true;
    return false;
}

std::string WrappedFilter(std::string_view filter)
{
    // "cn=a" and "(cn=a)" both become "(&(cn=a))"; "(a=1)(b=2)" becomes "(&(a=1)(b=2))", so
    // several conditions side by side must all hold.
    if (!filter.empty() && filter.front() == '(')
        return "(&" + std::string(filter) + ")";
    return "(&(" + std::string(filter) + "))";
}

std::vector<std::string> SplitAttributeList(std::string_view list)
{
    if (list.empty())
        return {};
    return text::SplitString(list, U',');
}

void WriteError(char* error, std::string_view text)
{
    if (error == nullptr)
        return;
    // The cut leaves the buffer's last byte for the NUL written below.
    const std::string_view cut = text::cutUtf8(text, kErrorRoom);
    std::memcpy(error, cut.data(), cut.size());
    error[cut.size()] = '\0';
}

} // namespace tw::agentlibs::ldap
