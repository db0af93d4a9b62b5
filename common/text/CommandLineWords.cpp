/*
 * Splits a command text in one pass: the outer loop skips blanks and starts an argument, and the
 * inner loop takes characters until a blank outside quotes or the end of the text.
 */
#include "common/text/CommandLineWords.h"

namespace tw::text {
namespace command_line_words {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace command_line_words

std::vector<std::string> SplitCommandLine(std::string_view text)
{
    using command_line_words::isBlank;
    std::vector<std::string> arguments;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (true) {
        while (i < size && isBlank(text[i]))
            ++i;
        if (i >= size)
            break;
        std::string argument;
        bool quoted = false;
        while (i < size && (quoted || !isBlank(text[i]))) {
            std::size_t backslashes = 0;
            while (i < size && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < size && text[i] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; four give
                // two backslashes and a delimiter.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < size && text[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, '\\');
            // The backslashes may have run up to the blank that ends the argument, or to the end
            // of the text, so both are tested again.
            if (i < size && (quoted || !isBlank(text[i])))
                argument += text[i++];
        }
        // Added even when empty, which is how "" becomes an argument.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

} // namespace tw::text
