#pragma once
// The display grid's cell painter: the colours CDspGridView::CellColours
// chooses, and the cell text in one line, ending in "..." when it does not
// fit. UI thread only.

#include <QStyledItemDelegate>

namespace tw::display {

class CDspGridView;

class DspCellDelegate final : public QStyledItemDelegate {
public:
    DspCellDelegate(const CDspGridView& view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text cut to fit `width` pixels, ending in "..." when it was cut; a
    // character the cut would halve is left out whole.
    static QString FitText(const QFontMetrics& metrics, const QString& text, int width);

private:
    const CDspGridView& m_view;
};

} // namespace tw::display
