#pragma once
// Comparisons of texts lower-cased one code point at a time (the simple
// mapping of each code point to one code point, as LowerByCharacter in
// console/core/CaseByCharacter.h gives it), as criteria compare display
// texts. They allocate nothing. Pure and thread-safe.

#include <QString>

namespace tw::alarms {

// The two texts are equal once both are lowered.
bool EqualsLowered(QStringView text, QStringView other);
// The lowered `text` contains `item` as it stands (an empty item is in
// every text).
bool ContainsInLowered(QStringView text, QStringView item);

} // namespace tw::alarms
