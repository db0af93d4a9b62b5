/*
 * Turns text into salted MD5 digest text, one UTF-16 unit at a time, and builds entry checksums on
 * it.
 */
#include "console/access/AccountDigest.h"

#include "common/net/Md5Digest.h"

#include <array>
#include <cstdint>

namespace tw::access {

QString DigestText(const QString& text)
{
    net::CMd5Digest md5;
    md5.InitSalted();
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        // Low byte first on every machine: U+0141 is fed as 0x41, 0x01.
        const std::array<std::uint8_t, 2> bytes { std::uint8_t(code & 0xFF), std::uint8_t(code >> 8) };
        md5.Update(bytes.data(), bytes.size());
    }
    return QString::fromStdString(net::CMd5Digest::FormatText(md5.Final()));
}

QString EntryChecksum(const QString& name, const QString& value)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the name stays
    // literal.
    return DigestText(QStringLiteral("{{%1}} %2").arg(name, value));
}

bool SameDigest(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace tw::access
