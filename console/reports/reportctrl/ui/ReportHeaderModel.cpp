/*
 * Passes the source model's header through and replaces just the horizontal decoration, looking up
 * the source's image index in a borrowed icon list. The list is read at each request, so it has to
 * stay alive while it is set.
 */
#include "console/reports/reportctrl/ui/ReportHeaderModel.h"

#include "console/ui/core/ItemRoles.h"

namespace tw::reports {

ReportHeaderModel::ReportHeaderModel(QObject* parent)
    : QIdentityProxyModel(parent)
{
}

void ReportHeaderModel::SetImages(const QList<QIcon>* images)
{
    m_images = images;
    // With no columns the last section would be -1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant ReportHeaderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DecorationRole || orientation != Qt::Horizontal)
        return QIdentityProxyModel::headerData(section, orientation, role);
    const QVariant image = QIdentityProxyModel::headerData(section, orientation, ui::ImageIndexRole);
    // No index, no list or an index outside the list gives a column without an image.
    if (!image.isValid() || m_images == nullptr || image.toInt() < 0 || image.toInt() >= m_images->size())
        return {};
    return m_images->at(image.toInt());
}

} // namespace tw::reports
