#pragma once
// The one line of a Windows command file that this agent carries out:
//   QuenraPerl <flags...> <script> 1> <output> 2> <errors>
// Its first word is "QuenraPerl" (without regard to case); the words are
// separated by blanks, the flags are the words between "QuenraPerl" and the
// script's name. The first such line counts; every other line of the file is
// only logged. Pure functions.

#include "base/Result.h"

#include <string>
#include <vector>

namespace tw::agent {

struct PerlCommand {
    std::vector<std::string> flags;
    std::string script;
    std::string output;
    std::string errors;
    std::size_t line = 0; // its index among the command file's lines
};

// The command of the first "QuenraPerl" line; a failure says why there is none.
Result<PerlCommand> FindPerlCommand(const std::vector<std::string>& commandLines);

// Each flag must be a Perl switch word ("-" and at least one letter, not
// "--"). The module path comes from the agent's configuration only, and the
// program from the script file only: a word holding I, M, m, e, E, x, d or F
// after its "-" (Perl reads the letters of a word as a cluster of switches)
// is refused; -F's pattern is pasted into the program as written.
Status CheckPerlFlags(const std::vector<std::string>& flags);

} // namespace tw::agent
