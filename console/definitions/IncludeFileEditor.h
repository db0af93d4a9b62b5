#pragma once
// The include file dialog, as the include-files store runs it for New and
// Edit. The console's dialog implements it and is registered for the kind
// kFileDefinitions in the editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::definitions {

class CIncludeFile;

class IncludeFileEditor : public DefinitionEditor {
public:
    // Shows the dialog on `file` (empty for a new entry); `existingTitles`
    // are the titles the result must not take (the entry's own excepted).
    // True on OK, with the result in `file`.
    virtual bool Run(CIncludeFile& file, bool isNew, const QStringList& existingTitles) = 0;
};

} // namespace tw::definitions
