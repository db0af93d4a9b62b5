#pragma once
// The enable rules of the main frame's own commands beyond their privilege
// (CommandPrivileges holds that): one table of command and the conditions
// that must all hold. A command without a row needs none of them. Pure.

#include <span>

namespace tw::shell {

// What a rule can ask of the frame, as bits.
enum FrameCondition : unsigned {
    kCentralStorage = 1u << 0, // the settings live on the authorization server
    kOwnSettings = 1u << 1, // the session's account manages its own settings
    kOwnAgentDefinitions = 1u << 2, // ... and uses its own agent definitions
    kActiveChild = 1u << 3, // a document window is active
    kNotFullScreen = 1u << 4, // the "Full Screen" window is not showing
    kHtmlEnabled = 1u << 5, // the web browser may be used ("-nohtml" not given)
    kHasMappings = 1u << 6, // at least one library mapping
    kPublishing = 1u << 7, // web publishing runs
    kPublishingOffered = 1u << 8, // the preference "Web Enable Publishing"
    kNotRuntime = 1u << 9, // not a runtime installation
};

struct FrameCommandRule {
    int command;
    unsigned conditions; // FrameCondition bits, all needed
};

// Every row, in the order of the menus.
std::span<const FrameCommandRule> FrameCommandRules();

// True when every condition of the command's row is among `holding`.
bool IsFrameCommandEnabled(int command, unsigned holding);

} // namespace tw::shell
