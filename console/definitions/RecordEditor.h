#pragma once
// The editor a record store (DefinitionStore.h) runs for New and Edit: the
// telnet client dialog, the remote-desktop and DOS-command sheets. The
// console's dialogs implement it for their record type and are registered
// for their kind in the editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::definitions {

template <class Record> class RecordEditor : public DefinitionEditor {
public:
    // Shows the editor on `record`, a new one when `isNew`; `titles` are the
    // store's titles (for the uniqueness check) and `folders` its folders.
    // True on OK, with the result in `record`.
    virtual bool Run(Record& record, bool isNew, const QStringList& titles, const QStringList& folders) = 0;
};

} // namespace tw::definitions
