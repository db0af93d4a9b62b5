#pragma once
// ListTableModel: the table model a CColorListCtrl owns when it is given
// none: headings with their alignments, and per cell a text, column 0's
// check state and image index. Texts are their own raw values unless one
// is set (RawValueRole); cells take their heading's alignment unless they
// have one; an image index shows the icon at that place of the model's
// image list; with check boxes every row's column 0 is checkable,
// unchecked until set. Cells are not edited in place. UI thread only.

#include <QIcon>
#include <QList>
#include <QStandardItemModel>

namespace tw::ui {

class ListTableModel final : public QStandardItemModel {
    Q_OBJECT

public:
    explicit ListTableModel(QObject* parent = nullptr);

    void SetImageList(const QList<QIcon>& images);
    void SetCheckable(bool checkable) { m_checkable = checkable; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<QIcon> m_images;
    bool m_checkable = false;
};

} // namespace tw::ui
