#pragma once
// The include file dialog, as the include-files store runs it for New and
// Edit. The console's dialog implements it and registers itself with
// CIncludeFiles::SetEditor; a store without an editor cannot create or edit
// entries (New and Edit log an error and return false).

#include <QStringList>

class QWidget;

namespace tw::definitions {

class CIncludeFile;

class IncludeFileEditor {
public:
    virtual ~IncludeFileEditor() = default;
    // Shows the dialog on `file` (empty for a new entry); `existingTitles`
    // are the titles the result must not take (the entry's own excepted).
    // True on OK, with the result in `file`.
    virtual bool Run(QWidget* parent, CIncludeFile& file, bool isNew, const QStringList& existingTitles) = 0;
};

} // namespace tw::definitions
