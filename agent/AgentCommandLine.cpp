/*
 * Turns the argument words into one AgentOptions value and supplies the usage text. A single pass
 * reads each word, taking following words as values where an option needs them, and the first
 * error ends it. The action options are counted on the way, and the count is judged once the pass
 * is over. Nothing is carried out here: the result only says what to do, and its other fields mean
 * something only while the error text is empty.
 */
#include "agent/AgentCommandLine.h"

#include "platform/codec/CharClass.h"

namespace tw::agent {
namespace {

bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text::EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

bool isKeyOption(const std::string& word)
{
    // Exactly three characters, so the slot is one digit: "-k5" names slot 5, while "-K10" is no
    // key option and ends as an unknown one.
    return word.size() == 3 && word[0] == '-' && (word[1] == 'K' || word[1] == 'k') && word[2] >= '0' && word[2] <= '9';
}

// One of the options below: where a value was left out, the next option is
// not taken as the value.
bool isOption(const std::string& word)
{
    return startsWithNoCase(word, "-cfg=") || text::EqualsNoCase(word, "-install")
        || text::EqualsNoCase(word, "-remove") || text::EqualsNoCase(word, "-instkey") || isKeyOption(word);
}

} // namespace

AgentOptions ParseAgentCommandLine(const std::vector<std::string>& arguments)
{
    AgentOptions options;
    int actions = 0;
    for (std::size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& word = arguments[i];
        // 5 is the length of "-cfg=". With nothing after it the word falls through to the
        // unknown-option error. It is not counted as an action, so it combines with any of them.
        if (startsWithNoCase(word, "-cfg=") && word.size() > 5) {
            options.configFile = word.substr(5);
        } else if (text::EqualsNoCase(word, "-install")) {
            options.action = AgentOptions::Action::Install;
            ++actions;
        } else if (text::EqualsNoCase(word, "-remove")) {
            options.action = AgentOptions::Action::Remove;
            ++actions;
        } else if (isKeyOption(word)) {
            // A lone "-" is none of the known options and so passes as the value. "-K3 -install"
            // is refused here instead of storing "-install" as the key.
            if (i + 1 == arguments.size() || isOption(arguments[i + 1])) {
                options.error = word + " needs a key text, or \"-\" to read it from standard input";
                break;
            }
            options.action = AgentOptions::Action::SetKey;
            options.keySlot = static_cast<unsigned>(word[2] - '0');
            // Stepping over the value keeps the loop from reading it as an option of its own.
            options.keyValue = arguments[++i];
            ++actions;
        } else if (text::EqualsNoCase(word, "-instkey")) {
            // Both values must exist: for "-instkey host" alone, i is 0 and the size 2, so i + 2
            // >= 2 reports the error before any index is used.
            if (i + 2 >= arguments.size() || isOption(arguments[i + 1]) || isOption(arguments[i + 2])) {
                options.error = word + " needs the server and the installation key, or \"-\" for the key";
                break;
            }
            const auto server = ParseServerAddress(arguments[i + 1]);
            if (!server) {
                options.error = "The server " + arguments[i + 1] + " is not <host>[:<port>]";
                break;
            }
            options.action = AgentOptions::Action::InstallKey;
            options.server = *server;
            options.keyValue = arguments[i + 2];
            i += 2;
            ++actions;
        } else {
            options.error = "Unknown option " + word;
        }
    }
    // Repeating one action counts too, so "-install -install" is refused.
    if (options.error.empty() && actions > 1)
        options.error = "Only one of -install, -remove, -K<n> and -instkey may be given";
    return options;
}

const std::vector<std::string>& AgentUsageLines()
{
    static const std::vector<std::string> lines = {
        "Usage: TarnwellAgent [-cfg=<file>] [-install | -remove | -K<n> <key> | -K<n> - | -instkey <server> <key>]",
        "  (no option)   run in the foreground until SIGTERM, SIGINT or SIGHUP",
        "  -cfg=<file>   the configuration file (default: the program's path with \".cfg\")",
        "  -install      write and enable the systemd unit \"KOR Agent for Windows\"",
        "  -remove       stop, disable and remove that unit",
        "  -K<n> <key>   store security key n (0-9); \"-\" reads it from standard input without echo",
        "  -instkey <server> <key>",
        "                fetch the keys of the authorization server's domain with an installation key;",
        "                <server> is <host>[:<port>] (port 7250 unless given); \"-\" reads the key from",
        "                standard input without echo",
    };
    return lines;
}

} // namespace tw::agent
