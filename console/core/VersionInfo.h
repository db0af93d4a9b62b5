#pragma once
// Version information of the running program or of another program or
// library named by path, read from its version record (VersionRecord.h):
// its fields, a labelled list of them, and three composed texts for the
// About box, log windows, reports and security dialogs.
//
// A value that is missing or empty reads as an empty text.

#include <QString>
#include <QStringList>

#include <optional>

#include "console/core/VersionRecord.h"

namespace tw {

class CVersionInfo {
public:
    // An empty path means the running program.
    explicit CVersionInfo(const QString& modulePath = {});

    // The labelled field lines, built once: "Company Name", "File
    // Description", "File Version", "Internal Name", "Legal Copyright",
    // "OriginalFilename", "Product Name", "Product Version", "Special Build",
    // each only when it has a value, laid out in two columns. Empty without
    // a version record.
    const QStringList& GetAllFields();

    // One value of the record by its key; empty when there is none.
    QString QueryValue(const QString& key) const;
    QString GetCompanyName() const { return QueryValue(QStringLiteral("CompanyName")); }
    QString GetFileDescription() const { return QueryValue(QStringLiteral("FileDescription")); }
    QString GetFileVersion() const { return QueryValue(QStringLiteral("FileVersion")); }
    QString GetInternalName() const { return QueryValue(QStringLiteral("InternalName")); }
    QString GetLegalCopyright() const { return QueryValue(QStringLiteral("LegalCopyright")); }
    QString GetOriginalFilename() const { return QueryValue(QStringLiteral("OriginalFilename")); }
    QString GetProductVersion() const { return QueryValue(QStringLiteral("ProductVersion")); }
    QString GetSpecialBuild() const { return QueryValue(QStringLiteral("SpecialBuild")); }
    // For the running program, the branding's product name when it has one;
    // otherwise, and always for a named module, the record's "ProductName".
    QString GetProductName() const;
    unsigned GetBuildNumber() const { return m_buildNumber; }

    const QString& GetModulePath() const { return m_modulePath; }
    // "<compile date> at <compile time>".
    const QString& GetBuildDateText() const { return m_buildDate; }
    // "%s version %s build %u, %s": product, version, build, copyright.
    const QString& GetLongVersionText() const { return m_longVersion; }
    // "%s %s build %u": product, version, build.
    const QString& GetTitleText() const { return m_title; }
    // "Version %s build %u".
    const QString& GetVersionText() const { return m_version; }

private:
    bool m_explicitModule;
    std::optional<VersionValues> m_values;
    unsigned m_buildNumber;
    QString m_buildDate;
    QString m_modulePath;
    QString m_longVersion;
    QString m_title;
    QString m_version;
    QStringList m_fields;
};

} // namespace tw
