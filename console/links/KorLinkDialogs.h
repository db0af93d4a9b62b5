#pragma once
// What the console links open: the managers and dialogs of agents,
// profiles, tokens, users, library mappings and favourites, the installed
// documentation and the help window. Each runs modally and answers how the user left
// it; the link commands reload what a confirmed change touched. UI thread
// only.

#include <QString>

namespace tw::desktop {
class DesktopOpener;
}

namespace tw::html {

class KorLinkDialogs {
public:
    enum class Answer { Ok, Cancel };

    virtual ~KorLinkDialogs() = default;

    // Loads the agent definitions, then runs "Agent Definitions".
    virtual Answer RunAgentDefinitions() = 0;
    virtual Answer RunAccountProfiles() = 0;
    virtual Answer RunAccountTokens() = 0;
    virtual Answer RunUserAccounts() = 0;
    virtual Answer RunMappings() = 0;
    virtual Answer RunFavouritesManager() = 0;
    // Opens an installed documentation file, or says that it cannot be found.
    virtual void OpenDocumentationFile(const QString& path) = 0;
    // Shows the page file in the help window, titled `title`.
    virtual void ShowHelpPage(const QString& title, const QString& path) = 0;
};

// The console's dialogs until the managers are built: every dialog writes
// a "Not available" entry saying that it is not part of this build and is
// left at once with Cancel; no documentation file is opened (the main frame
// opens those). A help page goes to the user's browser (BrowseHtmlFile).
class PendingKorLinkDialogs final : public KorLinkDialogs {
public:
    // `opener` must outlive the dialogs.
    explicit PendingKorLinkDialogs(desktop::DesktopOpener& opener)
        : m_opener(opener)
    {
    }

    Answer RunAgentDefinitions() override;
    Answer RunAccountProfiles() override;
    Answer RunAccountTokens() override;
    Answer RunUserAccounts() override;
    Answer RunMappings() override;
    Answer RunFavouritesManager() override;
    void OpenDocumentationFile(const QString&) override { }
    void ShowHelpPage(const QString& title, const QString& path) override;

private:
    desktop::DesktopOpener& m_opener;
};

} // namespace tw::html
