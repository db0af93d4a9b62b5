#include "console/shell/FrameCommandRules.h"

#include <algorithm>

namespace tw::shell {
namespace frame_command_rules {

// clang-format off
constexpr FrameCommandRule kRules[] = {
    { 32771, kCentralStorage | kOwnAgentDefinitions },  // "&Agents..."
    { 32778, kCentralStorage | kOwnSettings },          // "Setti&ngs..."
    { 33787, kPublishingOffered },                      // the settings' web publishing page
    { 34326, kCentralStorage | kOwnSettings },          // "Cus&tomize..."
    { 33662, kNotRuntime },                             // "&Alarm Bar"
    { 32888, kNotFullScreen },                          // "&Full Screen"
    { 33720, kActiveChild },                            // "&Full Size"
    { 33541, kActiveChild },                            // "Clo&se All Windows"
    { 32795, kCentralStorage },                         // "&Current Database Status"
    { 32853, kCentralStorage },                         // the same, without menu text
    { 32942, kCentralStorage },                         // "&Data Source Administrator"
    { 33546, kHasMappings },                            // "Reload Ma&pped Definitions"
    { 33784, kPublishing },                             // "&Display" of web publishing
    { 33785, kPublishing },                             // "&Refresh" of web publishing
    { 33823, kHtmlEnabled | kNotRuntime },              // "&Export Module"
    { 32843, kCentralStorage },                         // no menu text
    { 32844, kCentralStorage },                         // no menu text
};
// clang-format on

} // namespace frame_command_rules

std::span<const FrameCommandRule> FrameCommandRules()
{
    return frame_command_rules::kRules;
}

bool IsFrameCommandEnabled(int command, unsigned holding)
{
    const std::span<const FrameCommandRule> rules = FrameCommandRules();
    const auto rule = std::find_if(
        rules.begin(), rules.end(), [command](const FrameCommandRule& row) { return row.command == command; });
    return rule == rules.end() || (rule->conditions & ~holding) == 0;
}

} // namespace tw::shell
