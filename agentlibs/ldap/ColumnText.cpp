/*
 * Renders the values of a directory attribute as display texts. RenderColumnValues chooses the
 * form by the attribute's type, and for octet strings and large integers by its name as well; the
 * helpers in column_text each convert one value. A value that can't be converted yields a fixed
 * message in its place instead of an error, so one bad value doesn't stop the rest of the column.
 */
#include "agentlibs/ldap/ColumnText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "common/text/DateText.h"
#include "platform/codec/CharClass.h"
#include "platform/security/Sid.h"

namespace tw::agentlibs::ldap {

namespace column_text {

using directory::AdsType;

constexpr const char* kOctetText = "Value of type 'Octet String' - no Conversion.";
// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000LL;

// Reads the decimal number at the start of the text and ignores what follows it. The result stays
// 0 when there is no number or it doesn't fit in 64 bits, because from_chars then leaves value
// untouched.
std::int64_t number(std::string_view text)
{
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// An integer as the number the directory holds. Active Directory keeps its
// integers in 32 signed bits, but another directory's may go past them (a
// quota of 10737418240, a gid of 4294967294), which a cut to 32 bits would
// show as another number; one past 64 bits is the directory's text as it is.
std::string integerText(std::string_view text)
{
    std::int64_t value = 0;
    // Only overflow returns the original text. Other input goes through the number, so "007"
    // becomes "7" and text without a leading number becomes "0".
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return std::string(text);
    return std::to_string(value);
}

// Needs 16 bytes, which the caller checks. The first three fields are stored with their low byte
// first and so are read backwards: the bytes 00 to 0F give {03020100-0504-0706-0809-0A0B0C0D0E0F}.
// The 38 characters and the terminator fit in the buffer of 40.
std::string guidText(std::string_view bytes)
{
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended and printed
    // as FFFFFFFF.
    const auto at = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    char text[40];
    std::snprintf(text, sizeof(text), "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", at(3),
        at(2), at(1), at(0), at(5), at(4), at(7), at(6), at(8), at(9), at(10), at(11), at(12), at(13), at(14), at(15));
    return text;
}

// A generalized or UTC time ("YYYYMMDDhhmmss[.f]Z" or "YYMMDDhhmmssZ") in
// the C locale's date form; nothing when it is not one.
std::optional<std::string> timeText(std::string_view value)
{
    // The count of leading digits alone tells the two forms apart: 14 means a four-digit year, 12
    // a two-digit one. What follows, such as ".0Z", is not examined.
    const std::size_t digits = value.find_first_not_of("0123456789");
    const std::size_t length = digits == std::string_view::npos ? value.size() : digits;
    if (length != 14 && length != 12)
        return std::nullopt;
    const auto field
        = [&](std::size_t at, std::size_t size) { return static_cast<int>(number(value.substr(at, size))); };
    std::tm time {};
    std::size_t at = 0;
    if (length == 14) {
        time.tm_year = field(0, 4) - 1900;
        at = 4;
    } else {
        const int year = field(0, 2);
        // tm_year counts from 1900, so 49 becomes 149 (2049) and 50 stays 50 (1950).
        time.tm_year = year < 50 ? year + 100 : year;
        at = 2;
    }
    // Past the year both forms have the same layout, so the offsets are relative to at.
    time.tm_mon = field(at, 2) - 1;
    time.tm_mday = field(at + 2, 2);
    time.tm_hour = field(at + 4, 2);
    time.tm_min = field(at + 6, 2);
    time.tm_sec = field(at + 8, 2);
    if (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_mday < 1 || time.tm_mday > 31 || time.tm_hour > 23
        || time.tm_min > 59 || time.tm_sec > 60)
        return std::nullopt;
    // The time is read and shown as UTC, with no shift to the local zone. The round trip also
    // normalises what the range check lets through: 31 February 2023 becomes 3 March, and second
    // 60 runs into the next minute.
    const std::time_t seconds = ::timegm(&time);
    std::tm normal {};
    if (::gmtime_r(&seconds, &normal) == nullptr)
        return std::nullopt;
    return text::FormatCLocaleDate(normal);
}

// Converts a count of 100-nanosecond intervals since 1601 to the machine's local time. The failure
// texts carry the names of the Windows calls for the matching steps.
std::string fileTimeText(std::int64_t value)
{
    if (value < 0)
        return "FileTimeToLocalFileTime failed.";
    // Whole seconds rounded down, also before 1970.
    const std::int64_t units = value - kUnixEpochInFileTime;
    // Division truncates towards zero, so a negative remainder needs one second less: -1 unit
    // gives second -1, not 0, while exactly -10000000 units stays at -1.
    const std::time_t seconds = static_cast<std::time_t>(units / 10000000 - (units % 10000000 < 0 ? 1 : 0));
    std::tm local {};
    if (::localtime_r(&seconds, &local) == nullptr)
        return "FileTimeToSystemTime failed.";
    // The date type of the variant conversion ends with the year 9999.
    if (local.tm_year + 1900 > 9999)
        return "FileTimeToVariantTime failed.";
    return text::FormatCLocaleDate(local);
}

std::string largeIntegerText(std::string_view name, std::int64_t value)
{
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
    // Tested before the names, so a time attribute holding 0 also reads "No value set".
    if (value == 0)
        return "No value set";
    // The names are compared with case. A low half of all ones means no expiry, so
    // 0x7FFFFFFFFFFFFFFF never reaches fileTimeText, where its year would be past 9999.
    for (const std::string_view time :
        { "accountExpires", "badPasswordTime", "lastLogon", "lastLogoff", "lockoutTime", "pwdLastSet" })
        if (name == time)
            return low == 0xFFFFFFFFU ? "Never Expires." : fileTimeText(value);
    // Both halves are shown as signed 32-bit numbers: 4294967296 gives "High: 1 Low: 0", and
    // 2147483648 gives "High: 0 Low: -2147483648".
    return "High: " + std::to_string(static_cast<std::int32_t>(high))
        + " Low: " + std::to_string(static_cast<std::int32_t>(low));
}

} // namespace column_text

// Texts follow the order of the values. The number of texts can differ from the number of values:
// an octet string other than objectSID and objectGUID, and an unknown type, give a single text
// even for an empty list.
std::vector<std::string> RenderColumnValues(
    std::string_view name, directory::AdsType type, const std::vector<std::string>& values)
{
    using namespace column_text;
    std::vector<std::string> texts;
    switch (type) {
    case AdsType::DnString:
    case AdsType::CaseExactString:
    case AdsType::CaseIgnoreString:
    case AdsType::PrintableString:
    case AdsType::NumericString:
    case AdsType::ObjectClass:
        return values;
    case AdsType::Boolean:
        // Only the exact text "TRUE" counts as true; anything else is shown as FALSE.
        for (const std::string& value : values)
            texts.emplace_back(value == "TRUE" ? "TRUE" : "FALSE");
        return texts;
    case AdsType::Integer:
        for (const std::string& value : values)
            texts.push_back(integerText(value));
        return texts;
    case AdsType::OctetString:
        if (text::EqualsNoCase(name, "objectSID")) {
            for (const std::string& value : values) {
                const auto sid = secdesc::Sid::decode(value);
                texts.push_back(sid ? sid->toString() : kOctetText);
            }
        } else if (text::EqualsNoCase(name, "objectGUID")) {
            // The size check protects guidText, which reads bytes 0 to 15 without looking at the
            // length.
            for (const std::string& value : values)
                texts.push_back(value.size() == 16 ? guidText(value) : kOctetText);
        } else {
            texts.emplace_back(kOctetText);
        }
        return texts;
    case AdsType::UtcTime:
        for (const std::string& value : values)
            texts.push_back(timeText(value).value_or("Could not convert UTC Time."));
        return texts;
    case AdsType::LargeInteger:
        for (const std::string& value : values)
            texts.push_back(largeIntegerText(name, number(value)));
        return texts;
    case AdsType::NtSecurityDescriptor:
        // One fixed text per value; the descriptor's bytes are not read.
        for (std::size_t i = 0; i < values.size(); ++i)
            texts.emplace_back("Security descriptor.");
        return texts;
    }
    // Reached only by a type without a case above, since each case returns. A new type therefore
    // shows its number here until it gets a case.
    texts.push_back("Unknown type " + std::to_string(static_cast<int>(type)) + ".");
    return texts;
}

} // namespace tw::agentlibs::ldap
