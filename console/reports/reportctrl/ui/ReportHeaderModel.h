#pragma once
// ReportHeaderModel: what the flat header of a report control reads, the
// control's rows with the column images (Qt::DecorationRole) taken from
// the control's image list by the columns' image indexes. The image list
// must outlive the model or be set anew. UI thread only.

#include <QIcon>
#include <QIdentityProxyModel>
#include <QList>

namespace tw::reports {

class ReportHeaderModel final : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit ReportHeaderModel(QObject* parent = nullptr);

    void SetImages(const QList<QIcon>* images);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QList<QIcon>* m_images = nullptr;
};

} // namespace tw::reports
