#pragma once
// What a display's filter and alarm wizards do with the first version of a
// definition they build: the kind's full editor on it (a new definition,
// the list's titles and folders, overwriting allowed), then, on OK, the
// result is stored as the definitions manager stores: under the editing
// lock of its title, which another console may hold (the user is told), it
// replaces the stored definition of that title when the editor agreed to
// overwrite it, else it is added; the save takes the file lock
// and puts the result over the definitions as stored at that moment, so
// what another console saved meanwhile stays; the stored definition is then
// the selected node of its tree in the selection pane, under "Own Library".
// The manager says what fails. A save that fails leaves the result in the
// list. UI thread only.

#include "console/alarms/ui/WizardStoreKind.h"
#include "console/definitions/DefinitionsManager.h"
#include "console/definitions/ManagerServices.h"
#include "console/definitions/ui/ClosingProgress.h"
#include "console/selection/SelectionPaths.h"

#include <QDialog>
#include <QStringList>

class QWidget;

namespace tw::alarms {

// `Editor` is made as (parent, record, isNew, titles, folders,
// allowOverwrite, context) and answers GetDefinition and IsOverwrite;
// `kind` is the list's kind for the manager over its working copy. True
// when the definition was stored.
template <class Editor, class List, class Record, class Context>
[[nodiscard]] bool StoreNewDefinition(QWidget* parent, const Record& first, List& list, WizardStoreKind<List>& kind,
    const Context& context, const definitions::DefinitionsManager::Context& store)
{
    QStringList titles;
    QStringList folders;
    list.GetTitles(titles);
    list.GetFolders(folders);
    Editor editor(parent, first, true, titles, folders, true, context);
    if (editor.exec() != QDialog::Accepted)
        return false;
    const Record& made = editor.GetDefinition();
    const bool overwrite = editor.IsOverwrite();
    definitions::DefinitionsManager manager(store, kind, definitions::ManagerOwner {}, false);
    if (!manager.PutEntry(made.GetTitle(), overwrite, [&] {
            if (overwrite)
                kind.Working().Update(made.GetTitle(), made);
            else
                kind.Working().Add(made);
        }))
        return false;
    bool stored = false;
    {
        definitions::ClosingProgress progress(parent, 5, QStringLiteral("Saving..."));
        stored = manager.Save(progress);
    }
    if (!stored) {
        manager.CloseWithoutSaving();
        list.Copy(kind.Working());
        return false;
    }
    // The save rebuilt the pane's trees; the user finds what was just made
    // (or the entry it replaced) selected there.
    if (store.selection)
        store.selection->SelectItem(
            kind.GetWindowTitle(false), QLatin1StringView(selection::kOwnLibrary), made.GetTitle());
    return true;
}

} // namespace tw::alarms
