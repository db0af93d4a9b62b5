#pragma once
// CLogfileFrame: the log window, a document window made once at start-up
// and kept while the console runs: closing it only minimises and hides it
// (its view and entries stay), after its descendants saved their geometry
// (the closing of every document window). Its commands are its view's; it
// carries the "Standard" toolbar of them and answers
// "RegisteredMessage::OptPosn" by taking the top-right corner of the MDI
// area at 80 % of its width and 70 % of its height.
// "RegisteredMessage::NewTheme" applies the theme of the program settings
// to its toolbar again; the tab bar of a tabbed workspace shows its title
// without the mark " *". UI thread only.

#include "console/frame/CDocumentFrame.h"
#include "console/guiservices/CLogfileView.h"

class QToolBar;

namespace tw::ui {

class KitPaintManager;

class CLogfileFrame final : public shell::CDocumentFrame {
public:
    CLogfileFrame(CDiagnosticLog& log, settings::CPrefs& prefs, const Clock& clock, QObject* mainWindow,
        settings::CSettingsStore* settings, CLogfileView::TraceSwitch traceSwitch);

    CLogfileView& View() { return *m_view; }
    CommandMap& Commands() override { return m_view->Commands(); }
    QToolBar& ToolBar() { return *m_toolBar; }

    void OnOptPosn(qint64 wParam, qint64 lParam);
    void OnNewTheme(qint64 wParam, qint64 lParam);
    // The program's paint manager, whose theme the toolbar takes; null
    // (the default) refreshes the toolbar without a theme of its own. It
    // must outlive the frame.
    void SetKitPaintManager(KitPaintManager* paint) { m_paint = paint; }

    // The title without the mark " *" of unseen entries.
    QString TabTitle() const override;

protected:
    SubWindowStyle Style() const override;
    // Minimises and hides the window; it never closes.
    bool OnClosing() override;

private:
    QToolBar* m_toolBar;
    CLogfileView* m_view;
    settings::CPrefs& m_prefs;
    KitPaintManager* m_paint = nullptr;
};

} // namespace tw::ui
