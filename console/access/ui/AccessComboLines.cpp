/*
 * Forwards both directions of the exchange to the definition editors' helpers, so the rule for
 * "Full" stays in one place.
 */
#include "console/access/ui/AccessComboLines.h"

#include "console/definitions/ui/AccessListControls.h"

namespace tw::access {

void FillComboFromArray(QComboBox* combo, const QStringList& lines)
{
    definitions::FillAccessList(combo, lines);
}

void GetComboStrings(const QComboBox* combo, QStringList& lines)
{
    lines = definitions::GetAccessListLines(combo);
}

} // namespace tw::access
