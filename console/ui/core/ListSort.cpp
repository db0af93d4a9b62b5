#include "console/ui/core/ListSort.h"

namespace tw::ui {

int CompareListKeys(const QVariant& a, const QVariant& b)
{
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return a.toString().compare(b.toString());
}

int CompareFormerPositions(int a, int b)
{
    return QString::number(a).compare(QString::number(b));
}

} // namespace tw::ui
