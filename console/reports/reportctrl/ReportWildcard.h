#pragma once
// The wildcard patterns of SelectItemsByText: "*" any run of characters,
// "?" any one character, case ignored (both lowered one character to one,
// LowerByCharacter). A star followed by a literal with
// no further wildcard matches when the literal occurs anywhere in the rest
// of the text ("*bc" matches "xbcx"). Pure.

#include <QString>

namespace tw::reports {

bool MatchReportWildcard(const QString& text, const QString& pattern);

} // namespace tw::reports
