/*
 * Turns a tree node's source, kind and index into an Activation value; the functions here post and
 * open nothing themselves. ActivateItem settles the Edit and Help indexes first, then chooses by
 * kind, and wraps choices that need a right in Guarded, which swaps the whole result for a
 * refusal. CanEditKind and FavouriteRight answer separate rights questions that ActivateItem does
 * not consult.
 */
#include "console/selection/SelectionActivation.h"

#include "console/core/SessionPrivileges.h"
#include "console/selection/GettingStarted.h"
#include "console/selection/SelectionNodes.h"

namespace tw::selection {

namespace selection_activation {

using shell::RegisteredMessage;

using shell::Privilege;

// The built-in displays that are explorers of their own.
enum BuiltInExplorer : std::uint16_t { kFileExplorer = 3, kRegistryExplorer = 6, kFileSecurityExplorer = 7 };

// The empty braces give `right` the enum value zero, not the struct's member default. The
// defaulted == compares that field too.
Activation Post(RegisteredMessage message, qint64 wParam, qint64 lParam)
{
    return { Activation::Step::PostToFrame, message, wParam, lParam, {}, {} };
}

// `allowed` is already built when the right is tested. On refusal its step, message and words are
// dropped and the missing right goes back instead.
Activation Guarded(const shell::SessionPrivileges& rights, Privilege right, Activation allowed)
{
    if (rights.HasPrivilege(right))
        return allowed;
    return { Activation::Step::Refuse, RegisteredMessage::Start, 0, 0, right, {} };
}

Activation Step(Activation::Step step)
{
    return { step, RegisteredMessage::Start, 0, 0, {}, {} };
}

Activation BuiltInDisplay(const shell::SessionPrivileges& rights, std::uint16_t index)
{
    switch (index) {
    case kFileExplorer:
        return Guarded(rights, Privilege::FileExplorer, Step(Activation::Step::OpenFileExplorer));
    case kFileSecurityExplorer:
        return Guarded(rights, Privilege::FileSecurityExplorer, Step(Activation::Step::OpenFileSecurityExplorer));
    case kRegistryExplorer:
        return Guarded(rights, Privilege::RegistryExplorer, Step(Activation::Step::OpenRegistryExplorer));
    default:
        // Displays without an explorer step share one message: display 5 gives wParam 0 and lParam
        // 5. Saved displays use the same message with wParam 1 and the full locator.
        return Guarded(rights, Privilege::StartCustomDisplays, Post(RegisteredMessage::CreateDisplay, 0, index));
    }
}

// Apply (wParam 0) the definition, or remove (1) what is applied.
Activation ApplyOrRemove(RegisteredMessage message, std::uint16_t index, qint64 composite)
{
    // Removal carries no locator, because kRemoveIndex is a marker and not a position in the list.
    return index == kRemoveIndex ? Post(message, 1, 0) : Post(message, 0, composite);
}

} // namespace selection_activation

using namespace selection_activation;

Activation ActivateItem(const shell::SessionPrivileges& rights, bool previewSession, std::uint16_t source,
    std::uint16_t kind, std::uint16_t index)
{
    // Widening comes before the shift, since a source of 0x8000 or more shifted as int would reach
    // the sign bit. Source 3 and index 7 give 196615.
    const qint64 composite = (qint64(source) << 16) | index;
    // Both special indexes must be caught before the switch, which would take them for positions
    // in a list. Their messages carry source and kind as separate words.
    if (index == kEditIndex)
        return { Activation::Step::PostToPane, RegisteredMessage::Manager, source, kind, {}, {} };
    if (index == kHelpIndex)
        return { Activation::Step::PostToPane, RegisteredMessage::HelpCustom, source, kind, {}, {} };
    switch (kind) {
    case kSessionNode: {
        Activation start = Post(RegisteredMessage::ApplyConfig, 0, composite);
        // Only the step changes; the message and its words stay ready for posting after the
        // dialog. Guarded comes last, so a missing right refuses without a dialog.
        if (previewSession)
            start.step = Activation::Step::PreviewThenPost;
        return Guarded(rights, Privilege::StartSessions, start);
    }
    case kSavedDisplayNode:
        return Guarded(rights, Privilege::StartCustomDisplays, Post(RegisteredMessage::CreateDisplay, 1, composite));
    case kBuiltInDisplayNode:
        return BuiltInDisplay(rights, index);
    case kCustomDisplayNode:
        return Guarded(rights, Privilege::StartCustomDisplays, Post(RegisteredMessage::CreateCustom, 0, composite));
    case kFilterNode:
        return ApplyOrRemove(RegisteredMessage::ApplyFilter, index, composite);
    case kReportNode:
        return Guarded(rights, Privilege::GenerateReports, Post(RegisteredMessage::CreateReport, 0, composite));
    case kTaskNode:
        return Guarded(rights, Privilege::RunTasks, Post(RegisteredMessage::RunScript, 0, composite));
    case kAlarmNode:
        return ApplyOrRemove(RegisteredMessage::ApplyAlarm, index, composite);
    case kTelnetClientNode:
        return Guarded(rights, Privilege::StartTelnetClients, Post(RegisteredMessage::CreateTelnet, 0, composite));
    case kRemoteDesktopNode:
        return Guarded(rights, Privilege::StartRemoteDesktops, Post(RegisteredMessage::CreateVNC, 0, composite));
    case kDosCommandNode:
        return Guarded(rights, Privilege::StartDosCommands, Post(RegisteredMessage::CreateDOS, 0, composite));
    case kGettingStartedNode:
        return GettingStartedActivation(index);
    default:
        return {};
    }
}

// Editing has rights of its own, apart from those for starting. The int parameter lets
// FavouriteKind's -1 arrive unchanged and end in false.
bool CanEditKind(int kind, const shell::SessionPrivileges& rights)
{
    switch (kind) {
    case kSessionNode:
        return rights.HasPrivilege(Privilege::SaveSessions);
    case kSavedDisplayNode:
        return rights.HasPrivilege(Privilege::SaveDisplays);
    case kCustomDisplayNode:
        return rights.HasPrivilege(Privilege::DefineCustomDisplays);
    case kFilterNode:
        return rights.HasPrivilege(Privilege::DefineFilters);
    case kReportNode:
        return rights.HasPrivilege(Privilege::DefineReports);
    case kTaskNode:
        return rights.HasPrivilege(Privilege::DefineTasks);
    case kAlarmNode:
        return rights.HasPrivilege(Privilege::DefineAlarms);
    case kTelnetClientNode:
        return rights.HasPrivilege(Privilege::DefineTelnetClients);
    case kRemoteDesktopNode:
        return rights.HasPrivilege(Privilege::DefineRemoteDesktops);
    case kDosCommandNode:
        return rights.HasPrivilege(Privilege::DefineDosCommands);
    default:
        return false;
    }
}

// Takes a favourite's type, not a node kind: type 4 is a task, while node kind 4 is a custom
// display. The numbers must agree with FavouriteKind.
std::optional<shell::Privilege> FavouriteRight(int favouriteType)
{
    switch (favouriteType) {
    case 0:
        return Privilege::StartCustomDisplays;
    case 3:
        return Privilege::GenerateReports;
    case 4:
        return Privilege::RunTasks;
    default:
        return std::nullopt;
    }
}

QString NotAllowedText()
{
    return QStringLiteral("You are not allowed to perform this operation - access is denied by your profile.");
}

} // namespace tw::selection
