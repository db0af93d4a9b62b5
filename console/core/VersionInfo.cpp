/*
 * Gathers the version details of one program and composes display texts from them. The constructor
 * first settles which record applies, the running program's own or the one read from the given
 * path, and only then fills the field list and the three version texts. Record values are looked
 * up through QueryValue, so without a record they read as empty texts.
 */
#include "console/core/VersionInfo.h"

#include "console/core/Branding.h"
#include "console/core/ColumnLayout.h"
#include "console/core/ProgramFolders.h"

namespace tw {

CVersionInfo::CVersionInfo(const QString& modulePath)
    : m_explicitModule(!modulePath.isEmpty())
    , m_buildNumber(tw::GetBuildNumber())
    , m_buildDate(GetCompileDate() + QStringLiteral(" at ") + GetCompileTime())
{
    if (m_explicitModule) {
        m_modulePath = modulePath;
        m_values = ReadVersionRecord(modulePath);
    } else {
        m_modulePath = CProgramFolders().GetProgramPath();
        m_values = OwnVersionRecord();
    }
    GetAllFields();
    const QString product = GetProductName();
    const QString version = GetProductVersion();
    const QString build = QString::number(m_buildNumber);
    // The arg overload for several texts fills all markers in one pass, so a "%2" inside a product
    // name stays as it is. It takes texts only, hence the build number converted beforehand.
    m_longVersion = QStringLiteral("%1 version %2 build %3, %4").arg(product, version, build, GetLegalCopyright());
    m_title = QStringLiteral("%1 %2 build %3").arg(product, version, build);
    m_version = QStringLiteral("Version %1 build %2").arg(version, build);
}

QString CVersionInfo::QueryValue(const QString& key) const
{
    return m_values ? m_values->value(key) : QString();
}

QString CVersionInfo::GetProductName() const
{
    if (!m_explicitModule) {
        const QString branded = GetBrandingNames().GetProduct();
        if (!branded.isEmpty())
            return branded;
    }
    return QueryValue(QStringLiteral("ProductName"));
}

const QStringList& CVersionInfo::GetAllFields()
{
    // An empty list counts as not built yet: once lines exist they are returned unchanged, and
    // without a record there is nothing to build from.
    if (!m_fields.isEmpty() || !m_values)
        return m_fields;
    const std::pair<QString, QString> rows[] = {
        { QStringLiteral("Company Name"), GetCompanyName() },
        { QStringLiteral("File Description"), GetFileDescription() },
        { QStringLiteral("File Version"), GetFileVersion() },
        { QStringLiteral("Internal Name"), GetInternalName() },
        { QStringLiteral("Legal Copyright"), GetLegalCopyright() },
        { QStringLiteral("OriginalFilename"), GetOriginalFilename() },
        { QStringLiteral("Product Name"), GetProductName() },
        { QStringLiteral("Product Version"), GetProductVersion() },
        { QStringLiteral("Special Build"), GetSpecialBuild() },
    };
    QStringList labels;
    QStringList values;
    for (const auto& [label, value] : rows) {
        if (!value.isEmpty()) {
            labels.append(label);
            values.append(value);
        }
    }
    m_fields = FormatColumns(labels, values);
    return m_fields;
}

} // namespace tw
