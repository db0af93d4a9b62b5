#pragma once
// A line edit's maximum length, counted in UTF-16 units as QLineEdit counts
// it, that keeps every character whole: where a typed, pasted or dropped
// text is cut between the two halves of a surrogate pair, at the end or
// before text that follows it, the first half is dropped too.

class QLineEdit;
class QString;

namespace tw::ui {

// Sets `edit`'s maximum length to `maxUnits` and keeps its text whole.
void SetWholeCharacterMaxLength(QLineEdit& edit, int maxUnits);

// Shows a stored `text` whole: the maximum length becomes `maxUnits`, or the
// text's length where it is longer, so that what the edit gives back on OK
// is never a cut form of what was stored.
void ShowStoredTextWhole(QLineEdit& edit, int maxUnits, const QString& text);

} // namespace tw::ui
