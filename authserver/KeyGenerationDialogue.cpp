/*
 * Asks on a text stream for the terms of a new installation key: components, number of uses and
 * expiry. Run puts the questions in order, shows a summary and starts again until it is confirmed.
 * The Ask methods share one convention: the argument brings in the default shown in brackets and
 * takes away the answer, and false means that the user quit or the input ended. An empty line
 * keeps the default, and an answer that is not understood repeats the question.
 */
#include "authserver/KeyGenerationDialogue.h"

#include "authserver/InstallationKeyRecord.h"

#include "common/text/DateText.h"
#include "common/text/DecimalText.h"
#include "common/text/Format.h"
#include "common/text/StringUtilities.h"

#include <array>
#include <cctype>
#include <cstring>
#include <optional>

namespace tw::authserver {
namespace {

constexpr std::size_t kAnswerBytes = 512;
// One day in seconds, added to m_now for a cloning key.
constexpr std::time_t kCloningKeyLifetime = 86'400;

char firstLower(const std::string& line)
{
    // The cast is needed because tolower is undefined for negative values, which a plain char may
    // hold for non-ASCII letters.
    return line.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
}

// A date and time as people type it, taken as local time.
bool parseDate(const std::string& text, std::time_t& time)
{
    // Tried in order until one fits the whole text: "2030-01-15 10:30" fails the format with
    // seconds and is taken by the next one.
    static constexpr std::array kFormats = { "%a %b %d %H:%M:%S %Y", "%b %d %H:%M:%S %Y", "%Y-%m-%d %H:%M:%S",
        "%Y-%m-%d %H:%M", "%Y-%m-%d", "%d %b %Y %H:%M", "%d %b %Y", "%b %d %Y", "%m/%d/%Y %H:%M", "%m/%d/%Y" };
    for (const char* format : kFormats) {
        std::tm parts {};
        const char* end = ::strptime(text.c_str(), format, &parts);
        if (!end)
            continue;
        while (std::isspace(static_cast<unsigned char>(*end)))
            ++end;
        // strptime stops where its format ends, so "%Y-%m-%d" would accept "2030-01-15 10:30" and
        // lose the time. Text left over after trailing blanks therefore rules the format out.
        if (*end != '\0')
            continue;
        // Lets mktime work out whether daylight saving time applies. The 0 from the initialisation
        // would mean standard time and could shift a summer time by an hour.
        parts.tm_isdst = -1;
        // Kept because mktime corrects `parts` in place: 31 April comes back as 1 May, and only
        // the comparison with the typed day and month shows it.
        const std::tm typed = parts;
        time = std::mktime(&parts);
        // mktime carries a day the month lacks (31 April, 29 February of a
        // common year) into the next month: no such date was typed.
        if (time != static_cast<std::time_t>(-1) && parts.tm_mday == typed.tm_mday && parts.tm_mon == typed.tm_mon)
            return true;
    }
    return false;
}

} // namespace

bool KeyGenerationDialogue::readLine(std::string& line)
{
    char buffer[kAnswerBytes] = {};
    if (!std::fgets(buffer, sizeof buffer, m_in))
        return false;
    line = buffer;
    // The line feed goes first, so that the carriage return of a CR LF ending is then last and can
    // be removed too.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void KeyGenerationDialogue::print(const std::string& text)
{
    std::fputs(text.c_str(), m_out);
    // The prompts end without a newline, so without the flush they could stay in the buffer while
    // the program waits for the answer.
    std::fflush(m_out);
}

bool KeyGenerationDialogue::AskYesNo(const char* question, bool& value)
{
    for (;;) {
        print(text::FormatText("%s [%s] ", question, value ? "Yes" : "No"));
        std::string line;
        if (!readLine(line)) {
            value = false;
            return false;
        }
        // An empty line becomes the letter of the default; otherwise the first letter alone
        // counts, in either case.
        switch (line.empty() ? (value ? 'y' : 'n') : firstLower(line)) {
        case 'y':
            value = true;
            return true;
        case 'n':
            value = false;
            return true;
        case 'q':
            value = false;
            return false;
        default:
            break;
        }
    }
}

bool KeyGenerationDialogue::AskUseCount(std::int32_t& uses)
{
    for (;;) {
        if (uses == kUnlimitedUses)
            print("Allow key to be used how many times (U = unlimited)? [Unlimited] ");
        else
            print(text::FormatText("Allow key to be used how many times (U = unlimited)? [%d] ", uses));
        std::string line;
        if (!readLine(line))
            return false;
        if (line.empty())
            return true;
        // The whole answer is the number: "1O" typed for 10 is no count of 1.
        const std::optional<std::int32_t> number = text::ParseWholeNumber(text::TrimAscii(line, " \t"));
        // 0 and negative counts match neither this nor the letters below, so the question is asked
        // again. That keeps 0 (used up) and -1 (unlimited) from being typed as numbers.
        if (number && *number > 0) {
            uses = *number;
            return true;
        }
        const char first = firstLower(line);
        if (first == 'u') {
            uses = kUnlimitedUses;
            return true;
        }
        if (first == 'q')
            return false;
    }
}

bool KeyGenerationDialogue::AskExpiry(std::uint32_t& expiry)
{
    for (;;) {
        if (expiry == 0)
            print("Allow key to be until (N = no expiry)? [No expiry] ");
        else
            print("Allow key to be until (N = no expiry)? [" + text::LocalDateText(expiry) + "] ");
        std::string line;
        if (!readLine(line))
            return false;
        if (line.empty())
            return true;
        const char first = firstLower(line);
        if (first == 'n') {
            expiry = 0;
            return true;
        }
        if (first == 'q')
            return false;
        std::time_t time = 0;
        // The record holds the expiry in 32 unsigned bits, with 0 meaning none, so a time must be
        // above 0 and fit in that range.
        if (parseDate(line, time) && time > 0 && time <= static_cast<std::time_t>(UINT32_MAX)) {
            expiry = static_cast<std::uint32_t>(time);
            return true;
        }
    }
}

bool KeyGenerationDialogue::AskComponents(std::uint32_t& mask)
{
    // The authorization server bit excludes the others: with it set, cloning defaults to Yes and
    // the three other questions to No.
    bool cloning = (mask & kComponentAuthServer) != 0;
    bool consoles = !cloning && (mask & kComponentConsoles) != 0;
    bool agents = !cloning && (mask & kComponentAgents) != 0;
    bool proxies = !cloning && (mask & kComponentProxies) != 0;
    for (;;) {
        if (!AskYesNo("Generate a key for cloning this Authorization Server?", cloning))
            return false;
        if (cloning) {
            mask = kComponentAuthServer;
            return true;
        }
        if (!AskYesNo("Allow key to be used for installing Management Consoles?", consoles)
            || !AskYesNo("Allow key to be used for installing Agents?", agents)
            || !AskYesNo("Allow key to be used for installing Proxy Servers?", proxies))
            return false;
        const std::uint32_t chosen
            = (consoles ? kComponentConsoles : 0) | (agents ? kComponentAgents : 0) | (proxies ? kComponentProxies : 0);
        // An empty choice must not be returned, because a mask of 0 in a record means no
        // restriction at all. The questions are repeated with the last answers as defaults.
        if (chosen != 0) {
            mask = chosen;
            return true;
        }
        print("\nThe key must be allowed for at least one kind of component.\n\n");
    }
}

// `validity` brings in the first defaults and is changed along the way, so its contents count only
// when the result is true.
bool KeyGenerationDialogue::Run(KeyValidity& validity)
{
    print("DRKA Installation Key Generation\n================================\n\n"
          "This routine generates an installation key for installing other\n"
          "Quenra Korvane components.  Please see your User Guide\n"
          "for more information on the installation key system.\n\n"
          "Default responses to questions are shown in brackets.\n"
          "Enter 'q' at any time to quit without generating a key.\n");
    for (;;) {
        print("\n");
        if (!AskComponents(validity.mask))
            return false;
        // A cloning key's terms are fixed, not asked: one use, and one day counted from m_now
        // rather than from the moment of the answer. If the summary is then rejected and another
        // kind of key chosen, these values are the defaults offered.
        if (validity.mask == kComponentAuthServer) {
            validity.uses = 1;
            validity.expiry = static_cast<std::uint32_t>(m_now + kCloningKeyLifetime);
        } else if (!AskUseCount(validity.uses) || !AskExpiry(validity.expiry)) {
            return false;
        }
        std::string summary = "\nKey Validity:\n\n";
        summary += text::FormatText("   Valid components .........: %s\n", ComponentsSummary(validity.mask));
        summary += validity.uses == kUnlimitedUses
            ? std::string("   Maximum number of uses ...: Unlimited\n")
            : text::FormatText("   Maximum number of uses ...: %d\n", validity.uses);
        summary += validity.expiry == 0
            ? std::string("   Expires ..................: No expiry\n")
            : "   Expires ..................: " + text::LocalDateText(validity.expiry) + "\n";
        print(summary + "\n");
        bool correct = true;
        // Enter accepts the summary; No goes round again with the current values as defaults, and
        // 'q' gives up the key.
        if (!AskYesNo("Is this correct?", correct))
            return false;
        if (correct)
            return true;
    }
}

} // namespace tw::authserver
