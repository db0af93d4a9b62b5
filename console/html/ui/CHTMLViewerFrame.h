#pragma once
// CHTMLViewerFrame: the document window of an HTML viewer: 640 by 480
// pixels, without a sizing border or a maximise box, titled with its
// document's title; it shows its page once it is registered. It owns its
// document and view; closing it stores the view's check box first. Any
// number may be open. UI thread only.

#include "console/frame/CDocumentFrame.h"
#include "console/html/WelcomePages.h"
#include "console/links/KorLinkCommands.h"

namespace tw::settings {
class CPrefs;
}

namespace tw::html {

class CHTMLDoc;
class CHTMLViewerView;

class CHTMLViewerFrame final : public shell::CDocumentFrame {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    CHTMLViewerFrame(settings::CPrefs& prefs, KorLinkServices links, WelcomePage page);

    CHTMLViewerView& View() { return *m_view; }

protected:
    SubWindowStyle Style() const override;
    void OnInitialUpdate() override;
    bool OnClosing() override;

private:
    CHTMLDoc* m_document;
    CHTMLViewerView* m_view;
    WelcomePage m_page;
};

} // namespace tw::html
