/*
 * Shows a tree of options in which a click or the space key changes check boxes and radio buttons.
 * The view holds no state for an item: the queries read its image index from the model and pass it
 * to a tree_options predicate, and the changes go through tree_options functions that work on the
 * same model. Mouse and keyboard meet in tree_options::Activate, while the base class keeps its
 * own handling of selection, expanding and navigation.
 */
#include "console/ui/CTreeOptionsCtrl.h"

#include "console/ui/ImageListDelegate.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/TreeOptions.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace tw::ui {

namespace {

constexpr int kImageSize = 16;

// Cuts the bitmap into square images whose list position is the image index used by the model, so
// the order in the strip matters. A bitmap that fails to load has width 0 and gives an empty list.
QList<QIcon> LoadStrip(int id)
{
    const QImage strip = QImage::fromData(LoadBitmapResource(id), "BMP");
    QList<QIcon> images;
    // A remainder narrower than one image is dropped: a strip 40 pixels wide gives images at 0 and
    // 16, since 32 + 16 exceeds 40.
    for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize) {
        const QImage image = strip.copy(x, 0, kImageSize, kImageSize);
        QPixmap pixmap = QPixmap::fromImage(image);
        // Pure magenta marks the transparent pixels; the match is exact, so a slightly different
        // shade stays visible.
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
        images.append(QIcon(pixmap));
    }
    return images;
}

} // namespace

CTreeOptionsCtrl::CTreeOptionsCtrl(QWidget* parent)
    : QTreeView(parent)
    , m_model(new TreeItemModel(this))
    , m_images(LoadStrip(IDB_TREE_OPTIONS))
{
    setModel(m_model);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kImageSize, kImageSize));
    setItemDelegate(new ImageListDelegate(m_images, QSize(kImageSize, kImageSize), this));
}

QModelIndex CTreeOptionsCtrl::InsertGroup(
    const QString& text, int image, const QModelIndex& parent, const QModelIndex& after)
{
    return m_model->InsertItem(text, image, parent, after);
}

QModelIndex CTreeOptionsCtrl::InsertCheckBox(
    const QString& text, const QModelIndex& parent, const QModelIndex& after, bool checked)
{
    const QModelIndex item = m_model->InsertItem(text, tree_options::CheckUnchecked, parent, after);
    // The item goes in unchecked and gets its state through the same call as any later change, so
    // the choice of image stays in one place.
    SetCheckBox(item, checked);
    return item;
}

QModelIndex CTreeOptionsCtrl::InsertRadioButton(
    const QString& text, const QModelIndex& parent, const QModelIndex& after, bool selected)
{
    const QModelIndex item = m_model->InsertItem(text, tree_options::RadioOff, parent, after);
    // Nothing is selected on the caller's behalf: if no button is inserted with selected true,
    // none of them is on.
    if (selected)
        SelectRadioButton(item);
    return item;
}

bool CTreeOptionsCtrl::IsCheckBox(const QModelIndex& item) const
{
    return tree_options::IsCheckBoxImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::IsRadioButton(const QModelIndex& item) const
{
    return tree_options::IsRadioButtonImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::GetCheckBox(const QModelIndex& item) const
{
    return tree_options::IsCheckedImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::IsPartlyChecked(const QModelIndex& item) const
{
    return tree_options::IsPartlyCheckedImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::IsCheckBoxEnabled(const QModelIndex& item) const
{
    return tree_options::IsCheckBoxEnabledImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::IsRadioButtonSelected(const QModelIndex& item) const
{
    return tree_options::IsRadioSelectedImage(m_model->Image(item));
}

bool CTreeOptionsCtrl::IsRadioButtonEnabled(const QModelIndex& item) const
{
    return tree_options::IsRadioEnabledImage(m_model->Image(item));
}

void CTreeOptionsCtrl::SetCheckBox(const QModelIndex& item, bool checked)
{
    tree_options::SetCheckBox(*m_model, item, checked);
}

void CTreeOptionsCtrl::SetPartlyChecked(const QModelIndex& item, bool enabled)
{
    tree_options::SetPartlyChecked(*m_model, item, enabled);
}

bool CTreeOptionsCtrl::SelectRadioButton(const QModelIndex& item)
{
    // Painting is held back so that however many images the selection changes, they appear in one
    // repaint. The result is true in every case and does not tell whether anything changed.
    setUpdatesEnabled(false);
    tree_options::SelectRadioButton(*m_model, item);
    setUpdatesEnabled(true);
    return true;
}

void CTreeOptionsCtrl::ToggleCheckBox(const QModelIndex& item, bool wasChecked)
{
    setUpdatesEnabled(false);
    tree_options::ToggleCheckBox(*m_model, item, wasChecked);
    setUpdatesEnabled(true);
}

void CTreeOptionsCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex item = indexAt(point);
    // The expand button left of an item with children is not part of the item.
    const int itemLeft = visualRect(item).left();
    // With an indentation of 20 and an item starting at 40, x from 20 to 39 is the button; 19 and
    // 40 belong to the item. Without children there is no button, and the whole row counts.
    const bool onButton = m_model->HasChildren(item) && point.x() < itemLeft && point.x() >= itemLeft - indentation();
    if (event->button() == Qt::LeftButton && item.isValid() && !onButton) {
        setUpdatesEnabled(false);
        tree_options::Activate(*m_model, item);
        setUpdatesEnabled(true);
    }
    // The base class gets every press, also one on the button, where it expands or collapses. It
    // also moves the current item, on which the space key acts.
    QTreeView::mousePressEvent(event);
}

void CTreeOptionsCtrl::keyPressEvent(QKeyEvent* event)
{
    // Only a space that Activate reports as handled is consumed; otherwise the key takes the tree
    // view's normal path.
    if (event->key() == Qt::Key_Space && tree_options::Activate(*m_model, currentIndex())) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace tw::ui
