/*
 * Walks the argument list from left to right into a ServerOptions and holds the usage text.
 * Whole-word options are tried first, then a switch on the first letter after the dash or slash.
 * An error is noted in usageError instead of being returned, and parsing goes on after it, except
 * at a word that is not an option. Fields that no option touches keep what the caller put there,
 * which is how configured values survive.
 */
#include "authserver/ServerCommandLine.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace tw::authserver {

namespace {

bool isOption(const std::string& argument)
{
    return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

// Gives NUL past the end, so a bare "-" or "-S" matches no letter and ends as a usage error.
char upperAt(const std::string& text, std::size_t index)
{
    return index < text.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[index]))) : '\0';
}

// -C0/-C1 and -L0/-L1: false for any other third character.
bool parseSwitch(const std::string& option, bool& flag)
{
    // Checked before `flag` is written, so a bad switch leaves the configured value standing.
    // Characters after the third are not looked at: "-C1x" counts as -C1.
    if (option.size() < 3 || (option[2] != '0' && option[2] != '1'))
        return false;
    flag = option[2] == '1';
    return true;
}

// The -S options that take a value, by their second letter.
bool enhancedOptionTakesValue(char letter)
{
    switch (letter) {
    case 'C':
    case 'D':
    case 'I':
    case 'K':
    case 'L':
    case 'S':
    case 'W':
        return true;
    default:
        return false;
    }
}

} // namespace

void ParseServerCommandLine(const std::vector<std::string>& arguments, ServerOptions& options)
{
    // Overwrites all three fields together, so a later option also clears an earlier value: "-K1
    // abc -R2" leaves option "-R2" with an empty value.
    const auto recordMaintenance = [&options](const std::string& option, std::string value) {
        options.maintenance = true;
        options.maintenanceOption = option;
        options.maintenanceValue = std::move(value);
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!isOption(argument)) {
            options.usageError = true;
            return;
        }
        const char* word = argument.c_str() + 1;
        // The whole words must come before the letters: -remove would otherwise be recorded as an
        // -R maintenance request, and -debug would fail as a -D without a digit.
        if (strcasecmp(word, "install") == 0) {
            // Skips up to three following arguments unchecked, even ones that look like options.
            // With five arguments and -install at index 3, min(3, 1) moves i to 4 and the loop
            // ends.
            i += std::min<std::size_t>(3, arguments.size() - 1 - i);
            continue;
        }
        if (strcasecmp(word, "remove") == 0 || strcasecmp(word, "debug") == 0)
            continue;

        // A value-taking maintenance option consumes the next argument.
        const auto withValue = [&]() {
            // Without a next argument no maintenance request is recorded. A value may itself begin
            // with '-', since it is taken before the loop tests it.
            if (i + 1 >= arguments.size()) {
                options.usageError = true;
                return;
            }
            recordMaintenance(argument, arguments[i + 1]);
            ++i;
        };

        switch (upperAt(argument, 1)) {
        case 'A':
            options.append = true;
            break;
        case 'N':
            options.append = false;
            break;
        case 'C':
            if (!parseSwitch(argument, options.console))
                options.usageError = true;
            break;
        case 'L':
            if (!parseSwitch(argument, options.logFile))
                options.usageError = true;
            break;
        case 'D':
            if (argument.size() > 2 && std::isdigit(static_cast<unsigned char>(argument[2])))
                options.traceLevel = argument[2] - '0';
            else
                options.usageError = true;
            break;
        case 'K':
            withValue();
            break;
        case 'R':
            recordMaintenance(argument, {});
            break;
        case 'S': {
            // Only the letter is checked; the digit stays in the stored text, so "-SK3 abc" gives
            // option "-SK3" and value "abc".
            const char letter = upperAt(argument, 2);
            if (letter == 'R')
                recordMaintenance(argument, {});
            else if (enhancedOptionTakesValue(letter))
                withValue();
            else
                options.usageError = true;
            break;
        }
        default:
            options.usageError = true;
            break;
        }
    }
}

const std::vector<std::string>& ServerUsageLines()
{
    static const std::vector<std::string> lines = {
        "A   - Append to same logfile for each session.",
        "C   - Enable / disable console output.",
        "      C0 - Disable.",
        "      C1 - Enable (default).",
        "Dn  - Debug level (0 to 9), default is level 0.",
        "      D5 - Debug level 5.",
        "L   - Enable / disable logfile output.",
        "      L0 - Disable.",
        "      L1 - Enable (default).",
        "Kn  - Set Security key (0 to 9), default is 0.",
        "Rn  - Remove Security key (0 to 9), default is 0.",
        "RA  - Remove All Security keys.",
        "N   - New logfile for each session.",
        "SC  - Clone an existing Authorization Server's Enhanced Security Keys.",
        "SD  - Set Domain name (0 is Default Quenra Domain).",
        "SIn - Generate Installation key (0 to 9), default is 0.",
        "SKn - Set Domain key (0 to 9), default is 0.",
        "SLn - List outstanding Installation keys (0 to 9), default is 0.",
        "SRn - Remove Domain key (0 to 9), default is 0.",
        "SRA - Remove All Domain keys.",
        "SSn - Generate single-use Installation key (0 to 9), default is 0.",
        "SW  - Withdrawn outstanding Installation key.",
        "",
        "Configuration file: TarnwellAuthServer.cfg beside the program, one \"key value\" a line:",
        "  port <n>           the port to listen on (default 7250)",
        "  local_bind 1       listen on 127.0.0.1 only (default 0: on every address)",
        "  accept_host <host> accept connections from this host only; repeat it for more",
        "                     hosts (default: from any host)",
    };
    return lines;
}

} // namespace tw::authserver
