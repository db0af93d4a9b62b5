// libFuzzer target: compiles arbitrary patterns and searches arbitrary
// subjects, checking that every search ends within its limits and reports
// groups inside the subject. In its second mode it also searches trying
// every start position and checks that skipping start positions changed
// nothing (unless one of the two searches gave up).
//
// Input: one byte of compile flags (bits 0-5) and mode (bit 7 for the
// second), one byte choosing the start position, then the pattern as UTF-8,
// a NUL byte, and the subject as UTF-8.
#include "console/core/regex/RegExpMatchState.h"
#include "console/core/regex/RegExpPattern.h"
#include "platform/codec/TextCodec.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t flags = data[0] & 63u;
    const bool compareSkips = (data[0] & 128u) != 0;
    const int startChoice = data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = rest.find('\0');
    const std::u16string pattern = tw::codec::utf8ToUtf16(rest.substr(0, split));
    const std::u16string subject
        = tw::codec::utf8ToUtf16(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));

    tw::CRegExpPattern compiled;
    compiled.Compile(pattern.c_str(), pattern.size(), flags);
    // 255 asks for no start position; other values pick one, beyond the end too.
    const std::int32_t start = startChoice == 255 ? -1 : std::int32_t(startChoice % (subject.size() + 2));

    tw::CRegExpMatchState state;
    state.SetLimits({ 200'000, 16 << 20, 2000 });
    const tw::CRegExpResult result = compiled.Search(subject, start, &state);
    if (compareSkips && state.GetStatus().isOk()) {
        tw::CRegExpMatchState every;
        every.SetLimits({ 200'000, 16 << 20, 2000 });
        every.SetStartShortcuts(false);
        const tw::CRegExpResult plain = compiled.Search(subject, start, &every);
        FuzzCheck(!every.GetStatus().isOk() || plain.GetElements() == result.GetElements());
    }
    if (!result.IsMatched())
        return 0;
    FuzzCheck(result.GetGroupCount() == compiled.GetGroupCount());
    const auto length = std::int32_t(subject.size());
    for (std::int32_t g = 0; g <= result.GetGroupCount(); ++g) {
        const std::int32_t from = result.GetGroupStart(g);
        const std::int32_t to = result.GetGroupEnd(g);
        FuzzCheck((from == -1 && to == -1) || (0 <= from && from <= to && to <= length));
    }
    FuzzCheck(result.GetGroupStart(0) >= 0);
    return 0;
}
