/*
 * Checks the version texts of the running program and of files named by path. A file's fields come
 * from a record of key and value texts, while build numbers are day counts taken from a date. A
 * branding registered through ServiceRoot replaces the product name for the running program only,
 * and only while the registration lives, so a test that registers one must end it before the
 * project's own name is expected again.
 */
#include "console/core/VersionInfo.h"

#include "console/core/Branding.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace tw {
namespace version_info_test {

// ServiceRoot is given only a pointer to this object, so the tests declare it before the
// registration and it is destroyed later.
class ProductBranding final : public BrandingNames {
public:
    explicit ProductBranding(QString product = QStringLiteral("Acme Console"))
        : m_product(std::move(product))
    {
    }
    QString GetProduct() const override { return m_product; }
    QString GetReseller() const override { return QStringLiteral("Acme"); }

private:
    QString m_product;
};

TEST(VersionInfoTest, TheRunningProgramCarriesTheProjectsRecord)
{
    CVersionInfo version;
    EXPECT_EQ(version.GetCompanyName(), QStringLiteral("QUENRA"));
    EXPECT_EQ(version.GetProductName(), QStringLiteral("Tarnwell"));
    EXPECT_FALSE(version.GetProductVersion().isEmpty());
    EXPECT_EQ(version.GetFileVersion(), version.GetProductVersion());
    EXPECT_TRUE(version.GetSpecialBuild().isEmpty());
    EXPECT_EQ(version.GetModulePath(), CProgramFolders().GetProgramPath());

    // The empty special build drops its row, which puts the product name and version at 6 and 7.
    const QStringList& fields = version.GetAllFields();
    ASSERT_EQ(fields.size(), 8); // no "Special Build" row
    EXPECT_EQ(fields[0], QStringLiteral("Company Name ......: QUENRA"));
    EXPECT_EQ(fields[6], QStringLiteral("Product Name ......: Tarnwell"));
    EXPECT_TRUE(fields[7].startsWith(QStringLiteral("Product Version ...: ")));

    const QString build = QString::number(version.GetBuildNumber());
    EXPECT_EQ(version.GetTitleText(),
        QStringLiteral("Tarnwell ") + version.GetProductVersion() + QStringLiteral(" build ") + build);
    EXPECT_EQ(version.GetVersionText(),
        QStringLiteral("Version ") + version.GetProductVersion() + QStringLiteral(" build ") + build);
    EXPECT_EQ(version.GetLongVersionText(),
        QStringLiteral("Tarnwell version ") + version.GetProductVersion() + QStringLiteral(" build ") + build
            + QStringLiteral(", Copyright (C) QUENRA"));
    EXPECT_EQ(version.GetBuildDateText(), GetCompileDate() + QStringLiteral(" at ") + GetCompileTime());
}

TEST(VersionInfoTest, ANamedProgramIsReadFromItsFile)
{
    CVersionInfo version(CProgramFolders().GetProgramPath());
    EXPECT_EQ(version.GetCompanyName(), QStringLiteral("QUENRA"));
    EXPECT_EQ(version.GetAllFields(), CVersionInfo().GetAllFields());
}

TEST(VersionInfoTest, TheBrandingNamesOnlyTheRunningProgram)
{
    const ProductBranding branding;
    // The optional lets the registration end in mid-test while both version objects live on.
    std::optional<ServiceRootRegistration> root(std::in_place, ServiceRoot { .branding = &branding });
    const CVersionInfo own;
    const CVersionInfo named(CProgramFolders().GetProgramPath());
    EXPECT_EQ(own.GetProductName(), QStringLiteral("Acme Console"));
    EXPECT_TRUE(own.GetTitleText().startsWith(QStringLiteral("Acme Console ")));
    EXPECT_EQ(named.GetProductName(), QStringLiteral("Tarnwell"));
    root.reset();
    // The same object now gives the recorded name, so the name is not fixed at construction.
    EXPECT_EQ(own.GetProductName(), QStringLiteral("Tarnwell"));
}

TEST(VersionInfoTest, AProductNameWithAPercentSignIsShownAsItIs)
{
    // Chained QString::arg calls could take the %1 and %2 in the name for place markers and put
    // the version or build number there.
    const ProductBranding branding(QStringLiteral("Acme 100%1 %2"));
    const ServiceRootRegistration root(ServiceRoot { .branding = &branding });
    const CVersionInfo version;
    const QString tail
        = version.GetProductVersion() + QStringLiteral(" build ") + QString::number(version.GetBuildNumber());
    EXPECT_EQ(version.GetTitleText(), QStringLiteral("Acme 100%1 %2 ") + tail);
    EXPECT_EQ(version.GetLongVersionText(),
        QStringLiteral("Acme 100%1 %2 version ") + tail + QStringLiteral(", Copyright (C) QUENRA"));
    EXPECT_EQ(version.GetVersionText(), QStringLiteral("Version ") + tail);
}

TEST(VersionInfoTest, FilesWithoutARecordHaveNoFields)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("plain.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a program");
    file.close();
    const QString broken = dir.filePath(QStringLiteral("broken"));
    QFile elf(broken);
    ASSERT_TRUE(elf.open(QIODevice::WriteOnly));
    QByteArray header(64, '\xFF'); // section table far beyond the file
    // ELF magic, 64-bit class and little-endian order; the other bytes stay 0xFF. The literal is
    // split because the E would otherwise be read as a further hex digit of \x7F.
    header.replace(0, 6,
        QByteArray("\x7F"
                   "ELF\x02\x01"));
    elf.write(header);
    elf.close();

    for (const QString& path : { QStringLiteral("/bin/sh"), text, broken, dir.filePath(QStringLiteral("absent")) }) {
        CVersionInfo version(path);
        EXPECT_TRUE(version.GetAllFields().isEmpty()) << path.toStdString();
        EXPECT_TRUE(version.GetCompanyName().isEmpty());
        EXPECT_TRUE(version.GetProductName().isEmpty());
        // Empty product and version still leave their separators, hence the two leading spaces.
        EXPECT_EQ(version.GetTitleText(), QStringLiteral("  build %1").arg(version.GetBuildNumber()));
    }
}

TEST(VersionInfoTest, RecordsAreKeyValueTexts)
{
    // Each text ends in a zero byte and an empty key ends the record: the two pairs fill 35 bytes,
    // the 36th is the empty key, and what follows is not read.
    const VersionValues values
        = ParseVersionRecord(QByteArrayView("ProductName\0Tool\0SpecialBuild\0Beta\0\0Ignored\0x\0", 46));
    EXPECT_EQ(values.size(), 2);
    EXPECT_EQ(values.value(QStringLiteral("SpecialBuild")), QStringLiteral("Beta"));
    // The 24 bytes stop before the literal's own terminating zero, so the value has no end and the
    // pair is dropped.
    EXPECT_TRUE(ParseVersionRecord(QByteArrayView("ProductName\0Unterminated", 24)).isEmpty());
}

TEST(VersionInfoTest, BuildNumbersCountDaysFrom1998)
{
    // The first day counts as 4, not 0. 8 February 2013 is 5517 days later (15 years, 4 leap days
    // and 38 days), which gives 5521.
    EXPECT_EQ(BuildNumberFromDate(QStringLiteral("Jan  1 1998")), 4u);
    EXPECT_EQ(BuildNumberFromDate(QStringLiteral("Feb  8 2013")), 5521u);
    EXPECT_EQ(BuildNumberFromDate(QStringLiteral("Feb 30 2013")), std::nullopt);
    // Counting back would give 3, but a date before 1998 has no number.
    EXPECT_EQ(BuildNumberFromDate(QStringLiteral("Dec 31 1997")), std::nullopt);
    EXPECT_EQ(BuildNumberFromDate(QStringLiteral("garbage")), std::nullopt);
    EXPECT_EQ(GetBuildNumber(), *BuildNumberFromDate(GetCompileDate()));
}

} // namespace version_info_test
} // namespace tw
