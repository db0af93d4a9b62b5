#pragma once
// cdxCRotBevelLine: a static caption drawn as an etched line through the
// middle of the control, horizontal when the control is wider than high,
// otherwise vertical, with the text written on the line and interrupting
// it. On a vertical line the text reads upwards, or downwards when it
// begins with "~" (the "~" is not shown). The label's horizontal alignment
// places the text at the start, middle or end of the line; a disabled label
// draws the text embossed. UI thread only.

#include <QLabel>

namespace tw::ui {

class cdxCRotBevelLine : public QLabel {
    Q_OBJECT

public:
    explicit cdxCRotBevelLine(QWidget* parent = nullptr);
    explicit cdxCRotBevelLine(const QString& text, QWidget* parent = nullptr);

    // Where the caption sits and how it is turned, for the current size,
    // text, font and alignment: an empty rectangle without text.
    QRect CaptionRect() const;
    int CaptionAngle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Alignment() const;

    bool m_sunken = true; // shadow at the top and left of the line
};

} // namespace tw::ui
