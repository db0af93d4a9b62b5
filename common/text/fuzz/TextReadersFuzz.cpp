// libFuzzer target of the text readers that settings, arguments and agent
// texts go through: host and port, decimal and kept-digit numbers, command
// lines and %NAME% references.
//
// Input: one byte that picks the reader, then the text.
#include "common/text/CommandLineWords.h"
#include "common/text/DecimalText.h"
#include "common/text/EnvironmentReferences.h"
#include "common/text/HostPortText.h"
#include "common/text/NumberText.h"
#include "testing/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace {

// An empty text is refused here because std::all_of is true for an empty range, and a number needs
// at least one digit.
bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void hostPort(std::string_view text)
{
    const auto parsed = tw::text::ParseHostPort(text);
    if (!parsed)
        return;
    // The host is cut out of the text, at most losing its brackets, so it can be neither empty nor
    // longer than its source.
    FuzzCheck(!parsed->host.empty() && parsed->host.size() <= text.size());
    FuzzCheck(!parsed->port || *parsed->port != 0);
    // A host without colons or brackets reads back as written.
    if (parsed->port && parsed->host.find_first_of(":[]") == std::string::npos) {
        // Hosts with colons are kept out of this round trip because "::1" with port 631 would be
        // written "::1:631", which reads back as a bare address without a port.
        const std::string again = parsed->host + ':' + std::to_string(*parsed->port);
        const auto reread = tw::text::ParseHostPort(again);
        FuzzCheck(reread && reread->host == parsed->host && reread->port == parsed->port);
    }
}

void numbers(std::string_view text)
{
    // Values at INT32_MAX are left out of the comparison because DecimalNumber clamps there:
    // "4294967295" gives 2147483647, while DecimalBits gives 0xFFFFFFFF.
    const std::int32_t number = tw::text::DecimalNumber(text);
    const std::uint32_t bits = tw::text::DecimalBits(text);
    // The two agree where the value fits both.
    if (number >= 0 && number < INT32_MAX)
        FuzzCheck(bits == static_cast<std::uint32_t>(number));
    if (const auto whole = tw::text::ParseWholeNumber(text)) {
        // ParseWholeNumber is the strict reader, so whatever it accepts must be plain digits and
        // the lenient DecimalNumber must read the same value.
        FuzzCheck(*whole >= 0 && allDigits(text));
        FuzzCheck(tw::text::DecimalNumber(text) == *whole);
    }
    if (const auto port = tw::text::ParsePort(text))
        FuzzCheck(*port != 0 && allDigits(text));
    (void)tw::text::ParseInteger(text);
    (void)tw::text::ParseInteger64(text);
    (void)tw::text::ParseDouble(text);
    // Bytes are widened one by one, not decoded as UTF-8, so this text can hold units that no
    // valid input would give.
    std::u16string wide(text.begin(), text.end());
    (void)tw::text::ParseInteger64(std::u16string_view(wide));
}

void commandLine(std::string_view text)
{
    // Splitting drops blanks, quotes and escaping backslashes and adds nothing, so the words
    // together cannot be longer than the text.
    std::size_t total = 0;
    for (const std::string& argument : tw::text::SplitCommandLine(text))
        total += argument.size();
    FuzzCheck(total <= text.size());
}

void references(std::string_view text)
{
    // With a lookup that knows no name, each reference stays as written and the text must come
    // back byte for byte.
    FuzzCheck(tw::text::ExpandEnvironmentReferences(text, [](const std::string&) { return std::nullopt; }) == text);
    // This lookup mixes a longer value, an empty one and unknown names, so the result both grows
    // and shrinks. It is not compared; the run just has to end without a crash.
    const std::string expanded
        = tw::text::ExpandEnvironmentReferences(text, [](const std::string& name) -> std::optional<std::string> {
              if (name == "HOME")
                  return std::string("/home/user");
              if (name.size() == 1)
                  return std::string();
              return std::nullopt;
          });
    (void)expanded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no selector byte, so data[0] must not be read.
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The remainder maps each byte value to one of the four readers, for example 7 to 3, the
    // references.
    switch (data[0] % 4) {
    case 0:
        hostPort(text);
        break;
    case 1:
        numbers(text);
        break;
    case 2:
        commandLine(text);
        break;
    default:
        references(text);
        break;
    }
    return 0;
}
