/*
 * Answers the links' requests for a manager without showing one: the Run methods share a helper
 * that logs the dialog's name and returns Cancel, so a caller that reloads on Ok leaves the
 * session as it is. The help page alone does real work, through the opener given at construction.
 */
#include "console/links/KorLinkDialogs.h"

#include "console/core/ExternalBrowsing.h"
#include "console/core/LogFunctions.h"

namespace tw::html {

namespace kor_link_dialogs {

// The name opens the logged sentence, as in "The tokens manager is not part of this build.", so it
// needs its article and a capital.
KorLinkDialogs::Answer notBuilt(const char* dialog)
{
    LogNotPartOfBuild(QString::fromLatin1(dialog));
    return KorLinkDialogs::Answer::Cancel;
}

} // namespace kor_link_dialogs

using kor_link_dialogs::notBuilt;

KorLinkDialogs::Answer PendingKorLinkDialogs::RunAgentDefinitions()
{
    return notBuilt("The agent definitions dialog");
}

KorLinkDialogs::Answer PendingKorLinkDialogs::RunAccountProfiles()
{
    return notBuilt("The access profiles manager");
}

KorLinkDialogs::Answer PendingKorLinkDialogs::RunAccountTokens()
{
    return notBuilt("The tokens manager");
}

KorLinkDialogs::Answer PendingKorLinkDialogs::RunUserAccounts()
{
    return notBuilt("The user accounts manager");
}

KorLinkDialogs::Answer PendingKorLinkDialogs::RunMappings()
{
    return notBuilt("The library mappings dialog");
}

KorLinkDialogs::Answer PendingKorLinkDialogs::RunFavouritesManager()
{
    return notBuilt("The favourites manager");
}

// The title is dropped, since BrowseHtmlFile is given only the path.
void PendingKorLinkDialogs::ShowHelpPage(const QString&, const QString& path)
{
    BrowseHtmlFile(m_opener, path);
}

} // namespace tw::html
