/*
 * Turns a book code into a guide's path and hands requests to show that guide to the help service.
 * The constructors fix the service and the path; the Show methods pick a command, and all of them
 * end in Open, which drops the request when either is lacking.
 */
#include "console/core/CHelpFile.h"

#include "console/core/HelpService.h"
#include "console/core/HelpTopics.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"

namespace tw {
namespace {

QString guideName(int bookCode)
{
    return bookCode == 0 ? QStringLiteral("KOR Installation Guide") : QStringLiteral("KOR User Guide");
}

} // namespace

CHelpFile::CHelpFile(int bookCode)
    : m_service(serviceRoot().help)
{
    CProgramFolders* folders = serviceRoot().programFolders;
    const QString folder = folders != nullptr ? folders->GetProgramFolder() : QString();
    // Without a folder the path must stay empty: the bare guide name would pass the check in Open.
    if (!folder.isEmpty())
        m_path = folder + guideName(bookCode);
}

CHelpFile::CHelpFile(int bookCode, HelpService& service, const QString& programFolder)
    : m_service(&service)
    , m_path(programFolder + guideName(bookCode))
{
}

void CHelpFile::ShowContents()
{
    Open(HelpCommand::Contents, 0);
}

void CHelpFile::ShowIndex()
{
    Open(HelpCommand::Index, 0);
}

void CHelpFile::ShowSearch()
{
    Open(HelpCommand::Search, 0);
}

void CHelpFile::ShowContext(quint16 dialogId, qint32 page)
{
    // The optional is tested, not its value, so a context of 0 still opens as a context.
    if (const std::optional<qint32> context = FindHelpContext(dialogId, page))
        Open(HelpCommand::Context, *context);
    else
        ShowContents();
}

void CHelpFile::Open(HelpCommand command, qint32 contextId)
{
    // The program folder can be unknown (no root registered): there is no
    // guide to name then.
    if (m_service == nullptr || m_path.isEmpty())
        return;
    m_service->Open({ m_path, command, contextId });
}

} // namespace tw
