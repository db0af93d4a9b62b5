#pragma once
// What activating a node of a selection tree does, as a pure choice: the
// message posted and its two words, the right that refuses, or the other
// step the pane takes. The tree's node gives the source (the high word of
// its top-level ancestor: 0 own, n the n-th mapping), its kind and its
// index; the message's definition locator is source << 16 | index.

#include "console/core/Privilege.h"
#include "console/messages/MessageRegistry.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tw::shell {
class SessionPrivileges;
}

namespace tw::selection {

struct Activation {
    enum class Step {
        Nothing,
        // The right is missing: "Not Allowed", nothing else.
        Refuse,
        // The message to the main frame.
        PostToFrame,
        // The message to the pane itself (its managers and help pages).
        PostToPane,
        // The session's dialog first; only when it is confirmed the message
        // goes to the main frame.
        PreviewThenPost,
        OpenFileExplorer,
        OpenFileSecurityExplorer,
        OpenRegistryExplorer,
        // The contents of the guide named by `text`.
        OpenGuide,
        // The document `text` of the modules folder.
        OpenDocument,
        // The library display titled `text`.
        OpenDisplayByTitle,
        // Getting Started off (saved) or on (not saved).
        HideGettingStarted,
        ShowGettingStarted,
        // The outstanding alarms (the application's command 33657).
        ShowCurrentAlarms,
    };

    Step step = Step::Nothing;
    shell::RegisteredMessage message = shell::RegisteredMessage::Start;
    qint64 wParam = 0;
    qint64 lParam = 0;
    shell::Privilege right = shell::Privilege::ManageUserAccessControl;
    QString text;

    bool operator==(const Activation&) const = default;
};

// The application command that shows the outstanding alarms.
inline constexpr int kCurrentAlarmsCommand = 33657;

// `previewSession` is the "Preview Session" preference.
Activation ActivateItem(const shell::SessionPrivileges& rights, bool previewSession, std::uint16_t source,
    std::uint16_t kind, std::uint16_t index);
// The right that shows "Edit" nodes of a node kind and opens its manager;
// false for kinds without one.
bool CanEditKind(int kind, const shell::SessionPrivileges& rights);
// The right a favourite of that type needs before it opens (display 9,
// report 1, task 16); none for the others.
std::optional<shell::Privilege> FavouriteRight(int favouriteType);
// "You are not allowed to perform this operation - access is denied by your
// profile.", captioned "Not Allowed".
QString NotAllowedText();

} // namespace tw::selection
