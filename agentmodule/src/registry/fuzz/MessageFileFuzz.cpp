// libFuzzer target of event sources' message files: arbitrary bytes are
// written as a message file, loaded as the event texts load it, and its
// messages formatted with and without inserts, as an event's description
// and its category text are. A formatted message must fit the buffer it
// was formatted for.
//
// Input: the file's bytes. The messages looked up are 1 to 8 and the
// numbers of the first lines' own number fields as the parser reads them.
#include "agentmodule/src/registry/MessageFile.h"
#include "platform/winerror/MessageFormatter.h"
#include "platform/winerror/MessageTable.h"
#include "testing/FuzzCheck.h"
#include "testing/TempFolder.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using tw::testsupport::FuzzCheck;

namespace {

// The message numbers a text's first lines start with, decimal or 0x-hexadecimal.
std::vector<std::uint32_t> numbersOf(std::string_view text)
{
    std::vector<std::uint32_t> numbers { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (std::size_t start = 0; start < text.size() && numbers.size() < 24;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view field = text.substr(start, std::min(end, text.find(' ', start)) - start);
        start = end + 1;
        int base = 10;
        if (field.starts_with("0x")) {
            field.remove_prefix(2);
            base = 16;
        }
        std::uint32_t number = 0;
        if (std::from_chars(field.data(), field.data() + field.size(), number, base).ec == std::errc())
            numbers.push_back(number);
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tw::testsupport::TempFolder folder("tw-msgfuzz");
    folder.write("events.msg", std::string(text));
    const auto table = tw::quenra::registry::LoadMessageFile(folder.file("events.msg"));
    if (!table)
        return 0;
    const std::vector<std::string> strings { "first", "%2 second", "" };
    for (const std::uint32_t number : numbersOf(text)) {
        const std::string* message = table->Find(number);
        if (!message)
            continue;
        for (const bool expand : { false, true }) {
            for (const bool ignoreLineBreaks : { false, true }) {
                const tw::winerror::MessageInserts inserts { expand, strings, ignoreLineBreaks };
                for (const std::size_t bufferChars : { std::size_t { 16 }, std::size_t { 65536 } }) {
                    const auto formatted = tw::winerror::FormatMessageText(&*table, number, inserts, bufferChars);
                    if (formatted)
                        FuzzCheck(tw::winerror::FitsInBuffer(*formatted, bufferChars));
                }
            }
        }
    }
    return 0;
}
