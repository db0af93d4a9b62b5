#pragma once
// CEtchedLabel: a static text that separates the sections of a dialog. It
// draws its text on one line, vertically centred, and fills the rest of its
// width with a horizontal line: right of left-aligned text, left of
// right-aligned text, on both sides of centred text, 6 pixels from the text.
// The line is one pixel in the theme's group-box border colour, or without
// one the classic etched pair (shadow over highlight); the text takes the
// theme's group-box text colour, or the button text colour. Dialogs embed
// it in place of a plain label. UI thread only.

#include "console/ui/CXThemeHelper.h"

#include <QLabel>
#include <QList>

namespace tw::shell {

class CEtchedLabel final : public QLabel {
    Q_OBJECT

public:
    // Space between the text and a line.
    static constexpr int kTextMargin = 6;

    explicit CEtchedLabel(QWidget* parent = nullptr);
    CEtchedLabel(const QString& text, QWidget* parent = nullptr);

    struct Span {
        int left;
        int right; // exclusive
        bool operator==(const Span&) const = default;
    };
    // The line segments for a client width and a text width; segments
    // without width are left out.
    static QList<Span> LineSpans(Qt::Alignment alignment, int clientWidth, int textWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::CXThemeHelper m_themes;
    ui::CXThemeHelper::HTHEME m_theme;
};

} // namespace tw::shell
