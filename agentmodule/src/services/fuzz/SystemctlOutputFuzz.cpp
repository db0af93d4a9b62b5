// libFuzzer target of what the module reads from systemctl: the lines of
// "list-units" and the "Key=Value" lines of "show", as another systemctl
// or a unit's description may print them. Properties written again as
// lines must read back the same.
//
// Input: one byte that picks the reader, then systemctl's output.
#include "agentmodule/src/services/SystemdServices.h"

#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using tw::testsupport::FuzzCheck;

namespace systemctl_output_fuzz {

void unitList(std::string_view text)
{
    for (const tw::quenra::services::ServiceStatus& service : tw::quenra::services::ParseUnitList(text)) {
        FuzzCheck(service.name.size() <= text.size() && service.displayName.size() <= text.size());
        FuzzCheck(service.name.find('\n') == std::string::npos);
    }
}

void properties(std::string_view text)
{
    const auto read = tw::quenra::services::ParseProperties(text);
    std::string lines;
    for (const auto& [key, value] : read) {
        FuzzCheck(key.find_first_of("=\n") == std::string::npos && value.find('\n') == std::string::npos);
        lines += key + '=' + value + '\n';
    }
    FuzzCheck(tw::quenra::services::ParseProperties(lines) == read);
}

} // namespace systemctl_output_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        systemctl_output_fuzz::unitList(text);
    else
        systemctl_output_fuzz::properties(text);
    return 0;
}
