#pragma once
// The console links' dialogs as the main frame's windows hand them on:
// the managers and dialogs are the console's (ConsoleServices::linkDialogs),
// a documentation file opens through the frame's OpenDocumentationFile and
// a help page shows in the frame's help viewer. The frame and the dialogs
// must outlive the object. UI thread only.

#include "console/links/KorLinkDialogs.h"

namespace tw::shell {

class CMainFrame;

class MainFrameLinkDialogs final : public html::KorLinkDialogs {
public:
    MainFrameLinkDialogs(CMainFrame& frame, html::KorLinkDialogs& dialogs)
        : m_frame(frame)
        , m_dialogs(dialogs)
    {
    }

    Answer RunAgentDefinitions() override { return m_dialogs.RunAgentDefinitions(); }
    Answer RunAccountProfiles() override { return m_dialogs.RunAccountProfiles(); }
    Answer RunAccountTokens() override { return m_dialogs.RunAccountTokens(); }
    Answer RunUserAccounts() override { return m_dialogs.RunUserAccounts(); }
    Answer RunMappings() override { return m_dialogs.RunMappings(); }
    Answer RunFavouritesManager() override { return m_dialogs.RunFavouritesManager(); }
    void OpenDocumentationFile(const QString& path) override;
    void ShowHelpPage(const QString& title, const QString& path) override;

private:
    CMainFrame& m_frame;
    html::KorLinkDialogs& m_dialogs;
};

} // namespace tw::shell
