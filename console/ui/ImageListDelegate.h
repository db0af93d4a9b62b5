#pragma once
// The item delegate of the console's trees whose items name their picture
// by an index into an image list (ImageIndexRole): the picture at that
// index, drawn at the list's size; an index outside the list draws none.
// UI thread only.

#include <QIcon>
#include <QList>
#include <QSize>
#include <QStyledItemDelegate>

namespace tw::ui {

class ImageListDelegate final : public QStyledItemDelegate {
public:
    ImageListDelegate(QList<QIcon> images, QSize imageSize, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QList<QIcon> m_images;
    QSize m_imageSize;
};

} // namespace tw::ui
