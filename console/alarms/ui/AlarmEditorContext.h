#pragma once
// What the alarm definition wizard and its pages use besides the
// definition: everything the filter editors use (the message boxes, the
// session's privileges, the definition services, the custom displays and
// mappings, the access-control list dialog, the simple interface, the
// settings and geometry stores), the GSM address book dialog's context (the
// Actions page loads a book of its own over its definition services), the
// grid's services (the e-mail rules), the export dialog's services, the
// desktop (the report page's "&Browse", the outside script editor), the
// hooks of the text editing helpers and of the sound file's dialog, the
// clock of the report's time and the player of the chosen sound file. All must outlive the wizard. UI thread
// only.

#include "console/alarms/sms/ui/CGsmAddressBookDlg.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/core/Privilege.h"
#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/ui/grid/GridServices.h"

namespace tw {
class Clock;
}
namespace tw::desktop {
class DesktopOpener;
}
namespace tw::sound {
class SoundPlayer;
}

namespace tw::alarms {

struct AlarmEditorContext {
    FilterEditorContext editors;
    GsmAddressBookContext addresses;
    grid::GridServices grid;
    desktop::DesktopOpener& opener;
    const Clock& clock;
    sound::SoundPlayer& sound;
    definitions::TextEditingHooks editingHooks = definitions::DefaultTextEditingHooks();
    // Asks for the sound file, starting at `current`: the chosen path, empty
    // when cancelled. Null: the console's file dialog for wave files.
    std::function<QString(QWidget* parent, const QString& current)> chooseSound = nullptr;

    MessageBoxPresenter& Boxes() const { return editors.boxes; }
    bool SimpleUi() const { return editors.simpleUi; }
    bool HasPrivilege(shell::Privilege privilege) const;
};

} // namespace tw::alarms
