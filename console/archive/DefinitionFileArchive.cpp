/*
 * Passes a manager's save straight on to the archive database, with the manager's progress window
 * wrapped in a small adapter through which the archive reads and sets the message.
 */
#include "console/archive/DefinitionFileArchive.h"

#include "console/archive/CODBCArchive.h"

namespace tw::archive {

namespace definition_file_archive {

// The manager's progress window as the archive reports into it.
class ProgressMessages final : public ArchiveProgress {
public:
    explicit ProgressMessages(definitions::ManagerProgress& progress)
        : m_progress(progress)
    {
    }
    QString GetMessage() const override { return m_progress.GetMessage(); }
    void SetMessage(const QString& message) override { m_progress.SetMessage(message); }

private:
    definitions::ManagerProgress& m_progress;
};

} // namespace definition_file_archive

bool DefinitionFileArchive::ArchiveUserFile(const QString& user, const QString& owner, const QString& category,
    const QStringList& lines, definitions::ManagerProgress& progress)
{
    // Lives on the stack, so the pointer handed to the archive is good only until this call
    // returns.
    definition_file_archive::ProgressMessages messages(progress);
    return m_archive.ArchiveUserFile(user, owner, category, lines, &messages);
}

} // namespace tw::archive
