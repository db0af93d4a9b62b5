#include "KeyMaintenance.h"

#include "SecurityKeyStore.h"

#include <cctype>
#include <cstdlib>

namespace tw::authserver {

namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isSlot(long slot)
{
    return slot >= 0 && slot < static_cast<long>(security::kKeySlots);
}

} // namespace

bool IsEnhancedSecurityOption(const std::string& option)
{
    return option.size() >= 2 && std::toupper(static_cast<unsigned char>(option[1])) == 'S';
}

bool RunKeyMaintenance(const security::CSecurityKeyStore& store, std::string_view subKey, const std::string& option,
    const std::string& value)
{
    const std::string text = upper(option);
    if (text.size() < 2)
        return false;
    const std::string rest = text.substr(2);
    const long slot = std::strtol(rest.c_str(), nullptr, 10);
    switch (text[1]) {
    case 'K':
        return !isSlot(slot) || store.SetKey(subKey, static_cast<unsigned>(slot), value);
    case 'R':
        if (rest == "A") {
            for (unsigned n = 0; n < security::kKeySlots; ++n)
                store.DeleteKey(subKey, n);
            return true;
        }
        if (!isSlot(slot))
            return false;
        store.DeleteKey(subKey, static_cast<unsigned>(slot));
        return true;
    default:
        return false;
    }
}

} // namespace tw::authserver
