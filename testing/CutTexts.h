#pragma once
// Texts that do not fit their widgets. FindCutTexts looks at every label,
// check box, radio button and push button of a window that is shown with
// it, and reports each one whose text the style would draw wider than the
// room the widget gives it, or, for a word-wrapped label, whose lines need
// more height than it has. It measures as the style does: the widget's own
// font, the mnemonic "&" as the widget treats it, the style's contents
// rectangle of a button, a label's margin and indent, a wrapped label's
// height for its width. Rich text labels are left out.
//
// CutTextWatch runs it over every dialog of the test program when the
// dialog is shown, and fails the running test for each finding. The widget
// test main installs one for the whole program. UI thread only.

#include <QObject>
#include <QString>

#include <vector>

class QWidget;

namespace tw::testsupport {

struct CutText {
    QString window; // the window's title
    QString widget; // class and object name
    QString text;
    int needed = 0; // pixels the text needs
    int room = 0; // pixels the widget gives it
    bool height = false; // a wrapped label's height, not the width
};

std::vector<CutText> FindCutTexts(const QWidget& window);

// "<window>: <widget> "<text>" needs <n> px, has <m> px", a line each.
QString DescribeCutTexts(const std::vector<CutText>& found);

class CutTextWatch final : public QObject {
public:
    // Watches every widget of the application from now on.
    CutTextWatch();
    ~CutTextWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tw::testsupport
