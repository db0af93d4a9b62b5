#pragma once
// CGradientProgressCtrl: the console's progress bar. It keeps its own range,
// step and position and paints itself, double-buffered, either as a colour
// gradient over the done part or as a slim two-pixel track near the bottom;
// optionally with the percentage in two colours split at the edge of the
// done part, a bitmap at the left and a raised border.
//
// An empty range (upper at or below lower) shows an empty bar reading
// "0%". The position is not limited: stepped past the upper bound the bar
// stays full and the text reads above 100 %. Setters do not paint: range
// and position changes ask for a paint from the event loop, the others show
// at the next paint; Redraw paints at once. UI thread only.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace tw::ui {

class CGradientProgressCtrl : public QWidget {
    Q_OBJECT

public:
    enum TextAlign { TextLeft = 0, TextCentred = 1 };
    enum ColorScheme { ThemeScheme = 0, CaptionScheme = 1, FaceScheme = 2, RedScheme = 3 };

    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    void SetRange(int lower, int upper); // the position goes to lower
    void SetPos(int position);
    int GetPos() const { return m_pos; }
    void SetStep(int step);
    void StepIt();
    // Paints the bar now, for loops that do not return to the event loop.
    void Redraw();

    void ShowText(bool show) { m_showText = show; }
    // A text shown instead of the percentage; empty: the percentage.
    void SetText(const QString& text) { m_fixedText = text; }
    const QString& Text() const { return m_fixedText; }
    void SetSlimStyle() { m_slim = true; }
    void SetBorder(int width) { m_border = width; }
    // Space between the control's edge and the bar, in the background colour.
    void SetInset(int pixels) { m_inset = pixels; }
    void SetTextAlignment(int align) { m_textAlign = align; }
    // The text's font; without one the control's own (its parent's).
    void SetTextFont(const QFont& font) { m_textFont = font; }
    // A bitmap resource (console/ui/NumberedResources.h) drawn at the left
    // with the pixels of the transparent colour left out; 0 none.
    void SetBitmap(int id, const QColor& transparent, int margin);

    void UseThemeColors(bool flag) { SetColorScheme(ThemeScheme, flag); }
    void UseCaptionColors(bool flag) { SetColorScheme(CaptionScheme, flag); }
    // Start, end, text and background colours of a scheme; with flag the
    // background of schemes 1 to 3 is the text colour. Unknown schemes
    // change nothing.
    void SetColorScheme(int scheme, bool flag);
    // The four colours of the bar directly.
    void SetColors(const QColor& start, const QColor& end, const QColor& text, const QColor& background)
    {
        m_start = start;
        m_end = end;
        m_text = text;
        m_background = background;
    }

    QColor StartColor() const { return m_start; }
    QColor EndColor() const { return m_end; }
    QColor TextColor() const { return m_text; }
    QColor BackgroundColor() const { return m_background; }

signals:
    void leftButtonDown();
    void leftButtonDoubleClicked();
    void leftButtonUp();
    // The pointer moved over the bar, with or without a button down.
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Paint(QPainter& painter);
    void PaintGradient(QPainter& painter, const QRect& bar, const QRect& inner, int textOffset);
    void PaintSlim(QPainter& painter, const QRect& inner, int textOffset);
    int PaintBitmap(QPainter& painter, const QRect& inner);
    void PaintText(QPainter& painter, const QRect& bar, const QRect& inner, int textOffset, int doneEdge);
    void PaintBorder(QPainter& painter, const QRect& bar);

    int m_textAlign = TextCentred;
    bool m_showText = false;
    bool m_slim = false;
    int m_lower = 0;
    int m_upper = 100;
    int m_step = 10;
    int m_pos = 0;
    int m_maxBands;
    int m_border = 0;
    int m_inset = 0;
    QPixmap m_bitmap;
    int m_bitmapMargin = 0;
    QColor m_start;
    QColor m_end;
    QColor m_background;
    QColor m_text;
    std::optional<QFont> m_textFont;
    QString m_fixedText;
};

} // namespace tw::ui
