#pragma once
// The digest texts of accounts: the salted digest (CMd5Digest) over the
// exact UTF-16LE code units of a text, so that every name and password,
// lone surrogates included, digests as the stored files expect.

#include <QString>

namespace tw::access {

QString DigestText(const QString& text);
// The digest of a password, as stored in an account and its history.
inline QString PasswordDigest(const QString& password)
{
    return DigestText(password);
}
// The checksum of an entry of the account and profile files: the digest
// text of "{{<name>}} <value>".
QString EntryChecksum(const QString& name, const QString& value);
// Digest texts compare without regard to case.
bool SameDigest(const QString& a, const QString& b);

} // namespace tw::access
