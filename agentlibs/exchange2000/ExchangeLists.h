#pragma once
// The lists QUENRA_Exchange2000 exchanges with its caller: UTF-8 entries,
// each followed by the byte 0x01, the list by one NUL. Pure and thread-safe.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::agentlibs::exchange2000 {

// The room of one text argument, in UTF-16 units; a longer one reads as the
// empty text.
inline constexpr std::size_t kArgumentUnits = 1048576;

// What a line feed inside an entry does to a returned list.
enum class LineBreaks {
    Split, // every non-empty line is an entry of its own (status, urls)
    Blank, // it becomes one blank, so one value stays one entry (fields, values)
};

// The returned list of `entries`: carriage returns removed, each tab four
// blanks, line feeds as `lineBreaks` says, a 0x01 or NUL inside an entry a
// blank (BuildResultList); entries of any length are kept whole. Released
// with std::free; null only when memory runs out.
char* MakeResultList(std::span<const std::string> entries, LineBreaks lineBreaks);

// A text argument: the empty text for null or for a text over
// kArgumentUnits UTF-16 units.
std::string ArgumentText(const char* text);
std::string ArgumentText(std::string_view text);

// The pieces of an argument list (pieces separated by 0x01, the list ended
// by NUL), each read as ArgumentText: a piece of exactly one blank stands for
// the empty text, a separator right before the end adds no piece, an empty
// list is one empty piece. None for null.
std::vector<std::string> SplitArgumentList(const char* list);

} // namespace tw::agentlibs::exchange2000
