/*
 * Offers icons instead of texts in a drop-down list. AddIcon stores each resource id as the
 * entry's user data, and GetSelectedIcon and SelectIcon work through that data, so callers deal in
 * ids rather than positions. A private delegate draws the rows from the decoration icon alone.
 */
#include "console/ui/CSmallIconComboBox.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tw::ui {

namespace {

constexpr QSize kIconSize(24, 18);
constexpr int kRowHeight = 18;
constexpr int kFieldHeight = 20;

// Icon only: no text, no focus frame; the selected row on the highlight.
class IconOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, SysColor(tw::syscolors::Highlight));
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, QRect(option.rect.topLeft() + QPoint(1, 1), kIconSize));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // 24 + 2 gives a width of 26, one pixel free on either side of the icon.
        return { kIconSize.width() + 2, kRowHeight };
    }
};

} // namespace

CSmallIconComboBox::CSmallIconComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(kIconSize);
    setItemDelegate(new IconOnlyDelegate(this));
    setFixedHeight(kFieldHeight);
}

int CSmallIconComboBox::AddIcon(int iconId)
{
    const QPixmap picture = LoadIconResource(iconId).pixmap(kIconSize);
    if (picture.isNull())
        return -1;
    // For the first icon this is -1: addItem then moves the current index to 0, and restoring -1
    // leaves the combo with nothing selected.
    const int selected = currentIndex();
    addItem(QIcon(picture), QString(), iconId);
    // A combo selects its first entry by itself; the owner selects here.
    setCurrentIndex(selected);
    return count() - 1;
}

int CSmallIconComboBox::GetSelectedIcon() const
{
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

int CSmallIconComboBox::SelectIcon(int iconId)
{
    // AddIcon does not refuse an id added before; the search stops at the first match.
    const int index = findData(iconId);
    if (index >= 0)
        setCurrentIndex(index);
    return index;
}

} // namespace tw::ui
