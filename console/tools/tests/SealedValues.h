#pragma once
// Comparing saved definition files that hold sealed passwords: every seal
// draws a new nonce, so two saves of one password differ in the sealed texts
// and in the file's checksum, which covers them.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace tw::tools::test {

// The file with each sealed value cut to its marker and the checksum to its
// tag.
inline QByteArray WithoutSealedValues(const QByteArray& file)
{
    const QRegularExpression sealed(QStringLiteral("\\{TW-SEALED-1\\}[A-Za-z0-9+/=]*"));
    const QRegularExpression checksum(QStringLiteral("\\{\\{CHECKSUM:[0-9A-F-]*"));
    return QString::fromUtf8(file)
        .replace(sealed, QStringLiteral("{TW-SEALED-1}"))
        .replace(checksum, QStringLiteral("{{CHECKSUM:"))
        .toUtf8();
}

} // namespace tw::tools::test
