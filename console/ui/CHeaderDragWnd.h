#pragma once
// CHeaderDragWnd: the floating image of a header section while it is
// dragged, a frameless window without input or focus that the header
// moves with the pointer. It draws the section as the header does.
// Owned by the header that creates it.

#include <QWidget>

namespace tw::ui {

class CFlatHeaderCtrl;

class CHeaderDragWnd final : public QWidget {
    Q_OBJECT

public:
    // globalRect: where the image first shows; section: the logical index.
    CHeaderDragWnd(const QRect& globalRect, CFlatHeaderCtrl* header, int section);

    int Section() const { return m_section; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CFlatHeaderCtrl* m_header;
    int m_section;
};

// The name the list-report code knows it by.
using CFlatHeaderDragWnd = CHeaderDragWnd;

} // namespace tw::ui
