/*
 * Builds a SID-shaped text from the machine id and holds the first good result for the process.
 * Callers of the held text go through the file reader, which hands one line to the parser; an
 * empty text means failure at each stage.
 */
#include "common/security/ComputerSid.h"

#include <charconv>
#include <fstream>
#include <mutex>

namespace tw::security {

std::string computerSidTextFrom(std::string_view machineId)
{
    while (!machineId.empty() && (machineId.back() == '\n' || machineId.back() == ' '))
        machineId.remove_suffix(1);
    if (machineId.size() != 32)
        return {};
    std::string text = "S-1-5-21";
    for (std::size_t part = 0; part < 32; part += 8) {
        std::uint32_t number = 0;
        const char* first = machineId.data() + part;
        const auto [end, error] = std::from_chars(first, first + 8, number, 16);
        if (error != std::errc() || end != first + 8)
            return {};
        // The last eight digits must parse too but are left out of the text. A part of 0000002a
        // adds "-42".
        if (part < 24)
            text += "-" + std::to_string(number);
    }
    return text;
}

bool GetComputerSidText(std::string& text)
{
    std::ifstream file("/etc/machine-id");
    std::string machineId;
    if (!std::getline(file, machineId))
        return false;
    text = computerSidTextFrom(machineId);
    return !text.empty();
}

const std::string& HeldComputerSidText()
{
    static const std::string unknown(kUnknownSid);
    static std::mutex lock;
    static std::string held;
    std::lock_guard guard(lock);
    // A file that could not be read this time is read again at the next call.
    if (held.empty() && !GetComputerSidText(held))
        return unknown;
    // Once filled, `held` is not changed again, so the reference stays good after the lock is
    // released.
    return held;
}

} // namespace tw::security
