/*
 * Binds a page's code commands to the text editing helpers. One `enabled` predicate governs both
 * the look of each action and whether its handler does anything, so a page states its rule once.
 */
#include "console/definitions/ui/IntegrationClassContext.h"

#include "console/access/SessionAccount.h"
#include "console/ui/CommandMap.h"

#include <QAction>
#include <QPlainTextEdit>

namespace tw::definitions {
namespace {

enum CodeCommand : int {
    kOutsideEditor = 33712,
    kExport = 33713,
    kImport = 33714,
    kInsert = 33715,
    kSaveToFile = 33716,
};

} // namespace

bool IntegrationClassContext::CanEditCode() const
{
    return session.HasPrivilege(shell::Privilege::EditGuiScripts);
}

void ConnectCodeCommands(ui::CommandMap& commands, QWidget* page, QPlainTextEdit* edit,
    const IntegrationClassContext& context, std::function<QString()> exportTitle, std::function<bool()> enabled)
{
    // Asks `enabled` again when the command runs, so an action whose shown state is out of date
    // still does nothing. The reference to `commands` is used only during this call; the stored
    // handlers capture `enabled` by value.
    const auto run = [&commands, page, enabled](int command, std::function<void()> work) {
        commands.OnCommand(command, page, [enabled, work = std::move(work)] {
            if (enabled())
                work();
        });
    };
    // The stored handlers refer to `context` rather than copy it, so it must outlive them.
    run(kOutsideEditor, [edit, &context] {
        EditWithHtmlEditor(edit, false, context.messageBoxes, context.opener, context.editingHooks);
    });
    run(kExport, [page, edit, &context, exportTitle] {
        if (context.exportText)
            context.exportText(page, exportTitle(), GetEditLines(edit));
    });
    run(kImport,
        [page, edit, &context, exportTitle] { ImportTextIntoEdit(page, edit, exportTitle(), context.editingHooks); });
    run(kInsert, [page, edit, &context] { InsertTextFileIntoEdit(page, edit, context.editingHooks); });
    run(kSaveToFile,
        [page, edit, &context, exportTitle] { ExportEditToTextFile(page, edit, exportTitle(), context.editingHooks); });
    for (int command : { kOutsideEditor, kImport, kInsert, kSaveToFile })
        commands.OnUpdateCommand(command, [enabled](QAction& action) { action.setEnabled(enabled()); });
    // Export has its own rule because it also needs an exporter; the others need `enabled` alone.
    commands.OnUpdateCommand(kExport, [enabled, &context](QAction& action) {
        action.setEnabled(enabled() && static_cast<bool>(context.exportText));
    });
}

} // namespace tw::definitions
