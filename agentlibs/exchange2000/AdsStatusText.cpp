/*
 * Turns a directory result into one status text by taking the first source that has something to
 * say. A result that did not fail is answered at once; after that come the server's diagnostic,
 * the status's own text and finally the code. The code in turn is looked up in a fixed table, then
 * in the system's messages, and is printed as a number when neither knows it.
 */
#include "agentlibs/exchange2000/AdsStatusText.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/winerror/MessageFormatter.h"

namespace tw::agentlibs::exchange2000 {

namespace ads_status_text {

constexpr std::size_t kMessageChars = 1024;

// Searched from the top before the system's messages are asked, so a code listed here reads in
// these words even if the system has its own. The first match wins: a second row for the same code
// would not be reached. The codes need not be contiguous; 0x80005011 to 0x80005013 have no row and
// go on to the system's messages. The codes are unsigned because their top bit is set.
constexpr std::pair<std::uint32_t, std::string_view> kTexts[] = {
    { 0x8000FFFF, "Catastrophic failure." },
    { 0x80004001, "Not implemented." },
    { 0x80004002, "Interface not supported." },
    { 0x80004003, "Invalid pointer." },
    { 0x80004004, "Operation aborted." },
    { 0x80004005, "Unspecified error." },
    { 0x80005000,
        "An invalid ADSI pathname was passed. Verify that the object exists on the directory server and check for "
        "typos in the path." },
    { 0x80005001, "An unknown ADSI domain object was requested. Verify the path of the domain object." },
    { 0x80005002,
        "An unknown ADSI user object was requested. Verify the existence of the user object, check for typos in the "
        "path name and the user's access rights." },
    { 0x80005003,
        "An unknown ADSI computer object was requested. Verify the existence of the computer object, check for typos "
        "in the path name and the computer's access rights." },
    { 0x80005004, "An unknown ADSI object was requested. Verify the name of and the access rights to the object." },
    { 0x80005005, "The specified ADSI property was not set." },
    { 0x80005006, "The specified ADSI property is not supported. Verify the correct property is being set." },
    { 0x80005007, "The specified ADSI property is invalid. Verify the parameters passed to the method call." },
    { 0x80005008, "One or more input parameters are invalid." },
    { 0x80005009,
        "The specified ADSI object is not bound to a remote resource. Make sure to call GetInfo on a newly created "
        "object after SetInfo has been called." },
    { 0x8000500A, "The specified ADSI object has not been modified." },
    { 0x8000500B, "The specified ADSI object has been modified." },
    { 0x8000500C,
        "The data type cannot be converted to/from a native DS data type. Make sure that the correct data type is used "
        "and/or that there is sufficient schema information available to perform data type conversion." },
    { 0x8000500D,
        "The property cannot be found in the cache. Make sure that GetInfo has been called (implicitly or explicitly). "
        "If the problem persists, the property has not been set on the server." },
    { 0x8000500E, "The ADSI object exists. Use a different name to create the object." },
    { 0x8000500F, "The attempted action violates the directory service schema rules." },
    { 0x80005010, "The specified column in the ADSI was not set." },
    { 0x80005014,
        "The specified search filter is invalid. Make sure to use the correct format of the filter that is acceptable "
        "to the directory server." },
};

std::string codeText(std::uint32_t code)
{
    for (const auto& [known, text] : kTexts)
        if (known == code)
            return std::string(text);
    // The text is passed on whole, unlike SystemMessageLine, which cuts at the first line break.
    if (auto system = winerror::FormatMessageText(nullptr, code, {}, kMessageChars))
        return std::move(*system);
    char text[32];
    // Eight upper-case hex digits with leading zeros: 0x8000501F gives "Error code = 8000501F", 21
    // characters and a NUL, which fits the buffer.
    std::snprintf(text, sizeof text, "Error code = %08X", static_cast<unsigned>(code));
    return text;
}

} // namespace ads_status_text

std::string AdsStatusText(const directory::DirectoryStatus& status)
{
    // Diagnostic and text are looked at only for a failure; a result that succeeded reads
    // "Success" even if it carries them.
    if (!status.failed())
        return "Success";
    // The diagnostic goes first because it is the server's own account of the failure; the
    // status's text and code are then left out.
    if (!status.diagnostic.empty())
        return "Provider: LDAP Provider, Error: " + status.diagnostic;
    if (!status.text.empty())
        return status.text;
    // The cast keeps the bits, so a negative code matches the table's unsigned values: -2147463168
    // becomes 0x80005000.
    return ads_status_text::codeText(static_cast<std::uint32_t>(status.code));
}

} // namespace tw::agentlibs::exchange2000
