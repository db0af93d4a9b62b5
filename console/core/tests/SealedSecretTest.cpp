// The sealed form of secret settings.

#include "console/core/SealedSecret.h"

#include "console/core/InstalledSetting.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace tw {
namespace sealed_secret_test {

TEST(SealedSecretTest, SealedTextsOpenWithTheSameKeyOnly)
{
    const SealedSecret secret;
    // Characters beyond ASCII show that the text's encoding survives sealing and opening.
    const QString clear = QStringLiteral("Pa55 w\u00f6rd \u20ac!");
    const QString sealed = secret.Seal(clear);
    EXPECT_TRUE(SealedSecret::IsSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("Pa55")));
    EXPECT_NE(secret.Seal(clear), sealed) << "a fresh nonce every time";
    EXPECT_EQ(secret.Open(sealed), clear);
    EXPECT_EQ(SealedSecret().Open(sealed), clear) << "the same default key on every installation";

    struct Row {
        QString stored;
        QString opened;
    };
    const QString marker = QLatin1String(SealedSecret::kMarker);
    // One base64 digit of the ciphertext changed (not one of the last digits,
    // whose low bits may be padding).
    QString tampered = sealed;
    const qsizetype digit = qsizetype(qstrlen(SealedSecret::kMarker)) + 20;
    // An A becomes B and anything else becomes A, so the digit always changes and remains valid
    // base64.
    tampered[digit] = tampered[digit] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // A text without the marker counts as stored before sealing and is returned as it is. One with
    // the marker that does not verify opens as empty, so neither garbage nor the sealed form
    // reaches the caller.
    const Row rows[] = {
        { QString(), QString() }, // nothing stored
        { QStringLiteral("old plain value"), QStringLiteral("old plain value") },
        { sealed, clear },
        { tampered, QString() },
        { marker, QString() },
        { marker + QStringLiteral("bm90IGEgc2VhbA=="), QString() },
        { SealedSecret(QStringLiteral("another key")).Seal(clear), QString() },
    };
    for (const Row& row : rows)
        EXPECT_EQ(secret.Open(row.stored), row.opened) << row.stored.toStdString();
    // An empty secret stays empty, without a marker, and so matches the table's first row when
    // opened.
    EXPECT_TRUE(secret.Seal(QString()).isEmpty());
}

TEST(SealedSecretTest, TheKeyIsAnInstalledSettingWithADefault)
{
    const testsupport::TempFolder folder("tw-secret");
    const registry::Registry machine(folder.path());
    // Sealed with the default key, so whether it opens below tells which key Installed chose.
    const QString sealed = SealedSecret().Seal(QStringLiteral("x"));
    // The key path does not exist yet; a missing setting means the default key, just like an empty
    // one.
    EXPECT_EQ(SealedSecret::Installed(machine).Open(sealed), QStringLiteral("x"));

    ASSERT_TRUE(machine.createKey(kInstallationKeyPath));
    ASSERT_TRUE(machine.setString(kInstallationKeyPath, SealedSecret::kKeyName, ""));
    EXPECT_EQ(SealedSecret::Installed(machine).Open(sealed), QStringLiteral("x")) << "empty: the default";
    ASSERT_TRUE(machine.setString(kInstallationKeyPath, SealedSecret::kKeyName, "site key"));
    // The site key replaces the default instead of being tried beside it, so values sealed earlier
    // no longer open.
    EXPECT_TRUE(SealedSecret::Installed(machine).Open(sealed).isEmpty());
    // The installed key and the same text given to the constructor are interchangeable.
    EXPECT_EQ(SealedSecret(QStringLiteral("site key")).Open(SealedSecret::Installed(machine).Seal(QStringLiteral("y"))),
        QStringLiteral("y"));
}

} // namespace sealed_secret_test
} // namespace tw
