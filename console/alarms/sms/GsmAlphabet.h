#pragma once
// The GSM default alphabet of text messages: a text's characters as GSM
// codes. Characters are taken by their code points; the characters the
// alphabet holds are named by their Latin-1 codes. Characters of the
// alphabet's extension table become two codes: the escape 0x1B and the
// character's code. "@" is code 0x00. Pure functions.

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace tw::alarms {

inline constexpr char kGsmEscape = 0x1B;

// The codes of the text, or nothing when a character has no code (the text
// then goes out as UCS2).
std::optional<QByteArray> TranslateToGsm(QStringView text);

} // namespace tw::alarms
