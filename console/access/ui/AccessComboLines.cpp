#include "console/access/ui/AccessComboLines.h"

#include <QComboBox>

namespace tw::access {

namespace access_combo_lines {

const QString kFull = QStringLiteral("Full");

} // namespace access_combo_lines

void FillComboFromArray(QComboBox* combo, const QStringList& lines)
{
    combo->clear();
    combo->addItems(lines);
    if (lines.isEmpty())
        combo->addItem(access_combo_lines::kFull);
    combo->setCurrentIndex(0);
}

void GetComboStrings(const QComboBox* combo, QStringList& lines)
{
    lines.clear();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) != access_combo_lines::kFull)
            lines.append(combo->itemText(i));
}

} // namespace tw::access
