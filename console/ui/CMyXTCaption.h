#pragma once
// CMyXTCaption: a caption strip with a 16 x 16 icon and left-aligned text,
// painted white inside a one-pixel shadow frame, or transparent over its
// parent.

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace tw::ui {

class KitColors;

class CMyXTCaption : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBorder = 1;
    static constexpr int kIconSize = 16;

    // `colours` must outlive the caption.
    explicit CMyXTCaption(const KitColors& colours, QWidget* parent = nullptr);

    // Border RGB(64,64,64), face white, text black; `value` has no effect.
    void SetupCaption(int value, bool transparent);
    void SetCaptionText(const QString& text);
    void SetCaptionIcon(const QIcon& icon);
    // Room left of the icon and text, right of the text, and above and below
    // the text (the caption is then at least that high). Until it is set the
    // text begins two icon widths in and the caption sizes as its layout says.
    void SetMargins(int left, int right, int vertical);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A button window of the caption; its rectangle is left unpainted while it shows.
    void SetButtonWindow(QWidget* button) { m_button = button; }

    QColor GetBorderColor() const { return m_border; }
    QColor GetFaceColor() const { return m_face; }
    QColor GetCaptionTextColor() const { return m_textColour; }
    bool IsTransparent() const { return m_transparent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const KitColors& m_colours;
    QString m_text;
    QIcon m_icon;
    QWidget* m_button = nullptr;
    QColor m_border;
    QColor m_face;
    QColor m_textColour;
    bool m_transparent = false;
    bool m_hasMargins = false;
    int m_left = 0;
    int m_right = 0;
    int m_vertical = 0;
};

} // namespace tw::ui
