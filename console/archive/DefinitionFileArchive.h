#pragma once
// The archive of saved definition files, as the definitions managers keep
// them: each save becomes a user file of the console's archive database
// (CODBCArchive::ArchiveUserFile), reported in the manager's progress
// window. The archive must outlive this object. UI thread only.

#include "console/definitions/ManagerServices.h"

namespace tw::archive {

class CODBCArchive;

class DefinitionFileArchive final : public definitions::DefinitionArchive {
public:
    explicit DefinitionFileArchive(CODBCArchive& archive)
        : m_archive(archive)
    {
    }

    bool ArchiveUserFile(const QString& user, const QString& owner, const QString& category, const QStringList& lines,
        definitions::ManagerProgress& progress) override;

private:
    CODBCArchive& m_archive;
};

} // namespace tw::archive
