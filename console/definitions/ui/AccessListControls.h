#pragma once
// The access-control list of a definition editor: a drop-down list that
// shows an entry's access lines in their text form, with the button beside
// it that opens the access-control list dialog on them.
//
// That dialog belongs to the accounts' user interface; an editor is handed
// it as an AccessListEditor. An editor given none keeps its access button
// disabled: the lines are shown and kept, never edited. UI thread only.

#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

namespace tw::definitions {

// Edits the lines in place over `parent`; true when they were changed.
using AccessListEditor = std::function<bool(QWidget* parent, QStringList& lines)>;

// The list shows the lines in order, or the single item "Full" (an
// unrestricted entry) when there is none, with the first item selected.
void FillAccessList(QComboBox* list, const QStringList& lines);
// Every line the list holds, in order, except an item that reads exactly
// "Full": that item is never stored.
QStringList GetAccessListLines(const QComboBox* list);
// Runs the editor on the list's lines and shows the result; false without
// an editor or when nothing changed.
bool EditAccessList(QWidget* parent, QComboBox* list, const AccessListEditor& editor);

} // namespace tw::definitions
