/*
 * Sets up a fixed table of file types once and refreshes in place how the desktop opens them.
 */
#include "console/html/OpenCommandTable.h"

#include "platform/filetypes/FileTypes.h"

namespace tw::html {

OpenCommandTable::OpenCommandTable()
{
    const char* const types[kRowCount] = { ".doc", ".wps", ".wpd", ".wk4", ".htm", ".xls", ".txt", ".wri" };
    for (int row = 0; row < kRowCount; ++row)
        m_rows[std::size_t(row)].fileType = QString::fromLatin1(types[row]);
}

void OpenCommandTable::Refresh(const QString& path)
{
    for (Row& row : m_rows) {
        // Fresh locals in each round take the lookup's output, so a failed lookup cannot overwrite
        // the stored description and command.
        QString description;
        QStringList command;
        row.found = filetypes::FindOpenCommand(row.fileType, path, description, command);
        if (row.found && !description.isEmpty()) {
            row.description = description;
            row.command = command;
        }
    }
}

} // namespace tw::html
