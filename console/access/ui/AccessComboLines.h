#pragma once
// The access lines of a definition editor's "&Access:" drop-down list: an
// empty list shows the single item "Full" (an unrestricted definition),
// which is never stored. The editors' own FillAccessList and
// GetAccessListLines (AccessListControls.h) do the work. UI thread only.

#include <QStringList>

class QComboBox;

namespace tw::access {

// Empties the box, adds every line (or "Full" when there is none) and
// selects the first item.
void FillComboFromArray(QComboBox* combo, const QStringList& lines);
// Every item of the box except one that reads exactly "Full".
void GetComboStrings(const QComboBox* combo, QStringList& lines);

} // namespace tw::access
