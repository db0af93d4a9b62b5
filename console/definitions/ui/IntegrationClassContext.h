#pragma once
// What the integration class sheet and its pages use besides the class:
// the session (whose access profile decides whether code may be edited),
// the message boxes, the access-control list dialog and the export dialog
// (each handed in; without one its button or command stays disabled), and
// the hooks of the text editing helpers. UI thread only.

#include "console/definitions/ui/AccessListControls.h"
#include "console/definitions/ui/DefinitionTextEditing.h"

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}
namespace tw::ui {
class CommandMap;
}

namespace tw::definitions {

// Shows the lines in the export dialog under the title.
using TextExporter = std::function<void(QWidget* parent, const QString& title, const QStringList& lines)>;

struct IntegrationClassContext {
    // The three must outlive the sheet.
    const access::CSessionAccount& session;
    MessageBoxPresenter& messageBoxes;
    desktop::DesktopOpener& opener; // the outside editor
    AccessListEditor accessEditor;
    TextExporter exportText;
    TextEditingHooks editingHooks = DefaultTextEditingHooks();

    // The session's profile allows editing GUI scripts (right 90).
    bool CanEditCode() const;
};

// The code edit's toolbar commands on a page: 33712 outside editor, 33713
// export (titled by `exportTitle`), 33714 import, 33715 insert, 33716 save
// to a file; each enabled only while `enabled` says so.
void ConnectCodeCommands(ui::CommandMap& commands, QWidget* page, QPlainTextEdit* edit,
    const IntegrationClassContext& context, std::function<QString()> exportTitle, std::function<bool()> enabled);

} // namespace tw::definitions
