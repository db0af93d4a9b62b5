#pragma once
// A line edit's maximum length, counted in UTF-16 units as QLineEdit counts
// it, that keeps every character whole: where a typed or pasted text is cut
// between the two halves of a surrogate pair, the first half is dropped too.

class QLineEdit;

namespace tw::ui {

// Sets `edit`'s maximum length to `maxUnits` and keeps its text whole.
void SetWholeCharacterMaxLength(QLineEdit& edit, int maxUnits);

} // namespace tw::ui
