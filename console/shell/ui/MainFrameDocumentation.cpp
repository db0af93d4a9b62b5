// The main frame's documentation: the release notes and the guides of the
// Help menu, and the opener every documentation file goes through.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"

namespace tw::shell {

namespace main_frame_documentation {

struct DocumentationCommand {
    int command;
    const char* file;
};

// The files in the program folder.
constexpr DocumentationCommand kDocumentationCommands[] = {
    { 32856, "KOR README.rtf" },
    { 32860, "KOR User Guide.pdf" },
    { 33653, "KOR Installation Guide.pdf" },
    { 34314, "KOR Quick Start Guide.pdf" },
};

} // namespace main_frame_documentation

void CMainFrame::connectDocumentationCommands()
{
    for (const auto& [command, file] : main_frame_documentation::kDocumentationCommands) {
        const QString name = QString::fromLatin1(file);
        m_commands.OnCommand(command, this,
            [this, name] { OpenDocumentationFile(m_services.programFolders().GetProgramFolder() + name); });
    }
}

bool CMainFrame::OpenDocumentationFile(const QString& path)
{
    return shell::OpenDocumentationFile(this, path, m_services.messageboxes(), m_chooseDocumentation);
}

} // namespace tw::shell
