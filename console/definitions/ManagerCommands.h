#pragma once
// The commands of the definitions manager's menu bar and toolbar, and which
// of them are enabled: one pure function of the manager's state, read by
// the dialog's command-update pass.
//
// The imports, exports and library documents (From Archive, From File,
// From User or Library, To File, Send Mail, Cover Page, Release Notes, User
// Guide), Custom Code, Test Definition, Access, "Export the list" and
// "Track changes" have no handler yet and stay disabled.

#include <QList>

namespace tw::definitions {

enum ManagerCommand : int {
    ID_DEFS_NEW = 32929,
    ID_DEFS_COPY = 32930,
    ID_DEFS_PROPERTIES = 32931,
    ID_DEFS_DELETE = 32932,
    ID_DEFS_TO_FILE = 32933,
    ID_DEFS_SAVE = 32934,
    ID_DEFS_FROM_FILE = 32935,
    ID_DEFS_FROM_USER = 33503,
    ID_DEFS_FROM_ARCHIVE = 33509,
    ID_DEFS_TEST = 33594,
    ID_DEFS_SEND_MAIL = 33643,
    ID_DEFS_ACCESS = 33729,
    ID_DEFS_EXPORT_LIST = 33776,
    ID_DEFS_RELEASE_NOTES = 33937,
    ID_DEFS_USER_GUIDE = 33938,
    ID_DEFS_COVER_PAGE = 33939,
    ID_DEFS_CUSTOM_CODE = 33954,
    ID_DEFS_TRACK_CHANGES = 34130,
};

struct ManagerState {
    bool canCreate = false;
    bool canDelete = false;
    bool canEdit = false;
    bool modified = false;
    // A selected row other than the "New Entry" row exists.
    bool entrySelected = false;
    // Exactly one row is selected and it is not the "New Entry" row.
    bool oneEntrySelected = false;
};

// Every command of ManagerCommand, enabled or not.
struct ManagerCommandStates {
    QList<int> enabled;
    QList<int> disabled;
};

ManagerCommandStates ManagerCommandStatesFor(const ManagerState& state);

} // namespace tw::definitions
