/*
 * Picks the command out of a command file and judges its flags in two separate steps.
 * FindPerlCommand accepts any words as flags, so its result needs CheckPerlFlags before it is run.
 */
#include "agent/PerlCommand.h"

#include "common/text/SplitText.h"
#include "platform/codec/CharClass.h"

namespace tw::agent {

Result<PerlCommand> FindPerlCommand(const std::vector<std::string>& commandLines)
{
    for (std::size_t index = 0; index < commandLines.size(); ++index) {
        const std::vector<std::string> words = text::SplitWords(commandLines[index]);
        if (words.empty() || !text::EqualsNoCase(words.front(), "QuenraPerl"))
            continue;
        const std::size_t n = words.size();
        // Positions count from the end, as the number of flags varies. "QuenraPerl -w a.pl 1> o 2>
        // e" has seven words, with "1>" at 3 and "2>" at 5. The size test comes first to keep the
        // indexes in range.
        if (n < 6 || words[n - 4] != "1>" || words[n - 2] != "2>")
            return Status::error(
                "The QuenraPerl line does not read \"QuenraPerl <flags> <script> 1> <output> 2> <errors>\"");
        PerlCommand command;
        command.flags.assign(words.begin() + 1, words.end() - 5);
        command.script = words[n - 5];
        command.output = words[n - 3];
        command.errors = words[n - 1];
        command.line = index;
        return command;
    }
    return Status::error("The command file holds no QuenraPerl line");
}

Status CheckPerlFlags(const std::vector<std::string>& flags)
{
    for (const std::string& flag : flags) {
        if (flag.size() < 2 || flag.front() != '-' || flag == "--")
            return Status::error("Refused Perl flag \"" + flag + "\": not a switch");
        // The search covers the whole cluster after the dash, so "-wE" is refused for its E.
        if (flag.find_first_of("IMmeExdF", 1) != std::string::npos)
            return Status::error(
                "Refused Perl flag \"" + flag + "\": -I, -M, -m, -e, -E, -x, -d and -F are not allowed");
    }
    return Status::ok();
}

} // namespace tw::agent
