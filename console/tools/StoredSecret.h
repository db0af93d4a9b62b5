#pragma once
// The dialogue-line form of the telnet definitions' file: each line's hex
// text (common/text/HexValueCodec.h, upper-case digits) under the key text,
// after a line "Is Encrypted". Passwords are sealed (console/core/
// SealedSecret.h). Pure functions.

#include <QString>
#include <QStringList>

namespace tw::tools {

// The key text of the dialogue lines unless the installation gives another.
inline constexpr const char* kDefaultSecretKey = "Crimson Tulip!";

// "Is Encrypted" and then each line's hex text.
QStringList EncryptLines(const QStringList& lines, const QString& key);
// Lines that begin with "Is Encrypted" lose it and are decrypted; other
// lines are plain and come back unchanged.
QStringList DecryptLines(const QStringList& stored, const QString& key);

} // namespace tw::tools
