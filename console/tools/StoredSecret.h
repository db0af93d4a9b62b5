#pragma once
// Secrets kept in definition files: the marked, encrypted form of a value
// and the dialogue-line form. The value's hex text (common/text/
// HexValueCodec.h, upper-case digits) follows the mark "@E@"; an empty value
// stays empty, so an unset password is still an empty field. A stored value
// without the mark is an old plain one and reads as it is. Pure functions.

#include <QString>
#include <QStringList>

namespace tw::tools {

// The key text both forms use unless the installation gives another.
inline constexpr const char* kDefaultSecretKey = "Crimson Tulip!";

QString SealSecret(const QString& value, const QString& key);
QString OpenSecret(const QString& stored, const QString& key);

// "Is Encrypted" and then each line's hex text.
QStringList EncryptLines(const QStringList& lines, const QString& key);
// Lines that begin with "Is Encrypted" lose it and are decrypted; other
// lines are plain and come back unchanged.
QStringList DecryptLines(const QStringList& stored, const QString& key);

} // namespace tw::tools
