/*
 * Picks the first usable version source in a fixed order and compares only that one, so a matching
 * later source cannot outweigh an earlier mismatch.
 */
#include "agentmodule/src/core/VersionRule.h"

namespace tw::quenra {

std::optional<std::string> CheckModuleVersion(std::string_view module, const VersionSources& sources)
{
    const VersionSource* found = nullptr;
    std::string where;
    if (sources.parameter.exists) {
        // An existing but undefined parameter is still chosen, unlike an undefined XS_VERSION, and
        // is then refused.
        found = &sources.parameter;
        where = "bootstrap parameter";
    } else if (sources.xsVersion.exists && sources.xsVersion.text) {
        found = &sources.xsVersion;
        where = "$" + std::string(module) + "::XS_VERSION";
    } else if (sources.version.exists) {
        found = &sources.version;
        where = "$" + std::string(module) + "::VERSION";
    }
    // The text is tested before it is dereferenced.
    if (found == nullptr || (found->text && *found->text == kModuleVersion))
        return std::nullopt;
    return std::string(module) + " object version " + std::string(kModuleVersion) + " does not match " + where + " "
        + found->text.value_or(std::string());
}

} // namespace tw::quenra
