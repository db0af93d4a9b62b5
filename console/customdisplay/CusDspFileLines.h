#pragma once
// Writing and reading single lines of the "Custom Displays" file
// (CusDspFileCodes.h): signed numbers, input fields, the font and the popup
// lines, and the split of a data line into code and value. Pure functions.

#include "console/core/LOGFONT.h"
#include "console/customdisplay/CusDspFileCodes.h"
#include "console/scripts/InputField.h"

#include <QStringList>
#include <QStringView>

namespace tw::customdisplay::file {

inline constexpr int kPopupCount = 10;

// "%03d %d" at the running index (CDefinitionList's writers).
void WriteInt(int code, int value, QStringList& lines, qsizetype& index);
// The field's lines with the menu-option or the start-up codes, in that
// kind's order (kFieldLines).
void WriteField(const scripts::CInputField& field, bool startup, QStringList& lines, qsizetype& index);
// Sets the member from a line's value (numbers read as strtol does; script
// lines are appended).
void ApplyFieldLine(scripts::CInputField& field, FieldMember member, const QString& value);
// The whole "151 ..." line.
QString FontLine(const LOGFONT& font);
// The font of a 151 value: thirteen numbers and one word, as "%u ... %s"
// scans them (missing ones 0 and empty); "-" in the word reads as a blank,
// and the face is cut to LOGFONT::kMaxFaceName.
LOGFONT ReadFont(const QString& value);
// The popup index at the start of a 301/302 value, clamped to 0..9, and in
// `text` what follows the value's first blank (empty without one).
int PopupIndex(const QString& value, QString& text);
// The code at the start of the line and the value after its first blank;
// false for a line without a blank or one that begins with it.
bool SplitLine(QStringView line, int& code, QString& value);

} // namespace tw::customdisplay::file
