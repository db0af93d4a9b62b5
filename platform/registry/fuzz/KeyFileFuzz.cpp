// libFuzzer target of the registry's key files, where the console's settings
// store keeps its local values: arbitrary bytes are read as a ".key" file. A
// file that is taken must be written again to a file that reads back to the
// same name and values, and a value name is never held twice.
#include "platform/registry/KeyFile.h"
#include "testing/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using tw::testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto record = tw::registry::parseKeyFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record)
        return 0;
    std::vector<tw::registry::RegistryValue> values = record->values;
    for (const tw::registry::RegistryValue& value : record->values)
        FuzzCheck(tw::registry::findValue(values, value.name)->data == value.data);
    const auto again = tw::registry::parseKeyFile(tw::registry::formatKeyFile(*record));
    FuzzCheck(again && again->name == record->name && again->values.size() == record->values.size());
    for (std::size_t i = 0; i < record->values.size(); ++i) {
        FuzzCheck(again->values[i].name == record->values[i].name);
        FuzzCheck(again->values[i].type == record->values[i].type);
        FuzzCheck(again->values[i].data == record->values[i].data);
    }
    return 0;
}
