#pragma once
// A page of a CBasePropertySheet: a child dialog with the resize table of
// CBaseDialog and thirds besides (size modes 4 and 5 take a third and two
// thirds of the change, move modes 6 and 7 likewise; ResizeTable.h).
//
// A size change is laid out 1 ms later, so that a burst of changes lays out
// once, or at once after SetResizeAtOnce; after laying out, the page sends
// itself "RegisteredMessage::Redraw" (wParam 0, lParam 0). A page saves no
// geometry, shows no size grip, has no minimum size of its own (its sheet
// sizes it) and leaves the busy state to its sheet; Escape and Return go on
// to the sheet. The sheet initialises every page once when it opens. UI
// thread only.

#include "console/ui/CBaseDialog.h"

namespace tw::ui {

class CBasePropertyPage : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kResizeDelayMs = 1;

    // caption is the page's tab text.
    CBasePropertyPage(quint32 templateId, const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetResizeAtOnce(bool atOnce) { m_bResizeAtOnce = atOnce; }
    // Marks the page changed (or not) and tells its sheet through modifiedChanged.
    void SetModified(bool modified = true)
    {
        if (m_bModified == modified)
            return;
        m_bModified = modified;
        emit modifiedChanged(modified);
    }
    bool IsModified() const { return m_bModified; }

signals:
    void modifiedChanged(bool modified);

public:
    // The template's size when the page has one and no layout: what the
    // sheet makes room for.
    QSize sizeHint() const override;

protected:
    void OnInitDialog() override;
    void OnSize() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Resize();

    bool m_bResizeAtOnce = false;
    bool m_bModified = false;
    QTimer m_resizeTimer;
};

} // namespace tw::ui
