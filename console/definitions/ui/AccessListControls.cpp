/*
 * Carries access lines between a string list and a drop-down list. The item "Full" stands for
 * having no lines: filling adds it to an empty list and reading leaves it out, so an empty list
 * comes back empty.
 */
#include "console/definitions/ui/AccessListControls.h"

#include <QComboBox>

namespace tw::definitions {

namespace access_list_controls {

const QString kFull = QStringLiteral("Full");

} // namespace access_list_controls

void FillAccessList(QComboBox* list, const QStringList& lines)
{
    list->clear();
    list->addItems(lines);
    if (lines.isEmpty())
        list->addItem(access_list_controls::kFull);
    list->setCurrentIndex(0);
}

QStringList GetAccessListLines(const QComboBox* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) != access_list_controls::kFull)
            lines.append(list->itemText(i));
    return lines;
}

bool EditAccessList(QWidget* parent, QComboBox* list, const AccessListEditor& editor)
{
    if (!editor)
        return false;
    // This is a copy, so a declined edit leaves the drop-down as it was.
    QStringList lines = GetAccessListLines(list);
    if (!editor(parent, lines))
        return false;
    FillAccessList(list, lines);
    return true;
}

} // namespace tw::definitions
