#pragma once
// What a display's filter and alarm wizards do with the first version of a
// definition they build: the kind's full editor on it (a new definition,
// the list's titles and folders, overwriting allowed), then, on OK, the
// result replaces the stored definition of its title when the editor
// agreed to overwrite it, else it is added, and the list is saved. A save
// that fails is said ("The <what> could not be saved: ...") under the
// caption. UI thread only.

#include "console/core/MessageBoxPresenter.h"

#include <QDialog>
#include <QStringList>

class QWidget;

namespace tw::alarms {

// `Editor` is made as (parent, record, isNew, titles, folders,
// allowOverwrite, context) and answers GetDefinition and IsOverwrite. True
// when the definition was stored and the list saved.
template <class Editor, class List, class Record, class Context>
bool StoreNewDefinition(QWidget* parent, const Record& first, List& list, const Context& context,
    MessageBoxPresenter& boxes, const QString& caption, const QString& what)
{
    QStringList titles;
    QStringList folders;
    list.GetTitles(titles);
    list.GetFolders(folders);
    Editor editor(parent, first, true, titles, folders, true, context);
    if (editor.exec() != QDialog::Accepted)
        return false;
    const Record& made = editor.GetDefinition();
    if (editor.IsOverwrite())
        list.Update(made.GetTitle(), made);
    else
        list.Add(made);
    QString error;
    if (!list.Save(error)) {
        boxes.showError(caption, QStringLiteral("The %1 could not be saved: %2").arg(what, error));
        return false;
    }
    return true;
}

} // namespace tw::alarms
