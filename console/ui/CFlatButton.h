#pragma once
// CFlatButton: a push button drawn in the classic button colours with its
// own frame, focus and embossed disabled look, double-buffered; the inside
// is left to DrawContent of a derived class. The default button gets a
// black frame around it. A derived class may paint before and after the
// button (BeforeDraw, AfterDraw) and act on a click (OnClicked: the left
// button released over the pressed button, or the space bar released on
// it). UI thread only.

#include "console/ui/CFlatButtonBase.h"

#include <QColor>

namespace tw::ui {

class CFlatButton : public CFlatButtonBase {
    Q_OBJECT

public:
    explicit CFlatButton(QWidget* parent = nullptr);
    CFlatButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

    // The frame, pressed or not; returns the rectangle for the contents.
    virtual QRect DrawFrame(QPainter& painter, const QRect& rect, bool pressed);
    virtual void DrawContent(QPainter& painter, const QRect& content) = 0;
    // The focus rectangle inside the button's rectangle.
    virtual QRect FocusRect(const QRect& rect, bool pressed) const;
    // Everything but face and highlight embossed in highlight and shadow.
    void DrawDisabled(QImage& picture) const;
    // Around the drawing of the button into drawing, before it is copied to
    // target and after; nothing here.
    virtual void BeforeDraw(QPainter& target, QPainter& drawing);
    virtual void AfterDraw(QPainter& target, QPainter& drawing);
    // The button was clicked; nothing here.
    virtual void OnClicked();

    QColor m_face;
    QColor m_highlight;
    QColor m_shadow;
    QColor m_frame;
};

} // namespace tw::ui
