#pragma once
// The texts the ODBC wrappers build for one library call from a script's
// arrays, and the error text a wrapper stores for the script. All texts are
// passed through unchanged (no change of character set).

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw::quenra::odbc {

using Texts = std::vector<std::string>;

// Stored instead of calling the library when the fields and values arrays
// of a record differ in length.
inline constexpr std::string_view kPairCountMismatch = "Number of fields and values not the same.";
// Stored instead of calling the library when a text or array entry holds a
// NUL byte: the library would read the text only up to it, and a record or
// value list would take the rest as further entries.
inline constexpr std::string_view kNulInText = "A text holds a NUL byte.";

// True when no text of `texts` nor entry of `arrays` holds a NUL byte;
// otherwise false with kNulInText in `error`.
bool wholeTexts(
    std::initializer_list<std::string_view> texts, std::initializer_list<const Texts*> arrays, std::string& error);

// `text` as it goes into an error argument: cut at kErrorTextLimit bytes
// without splitting a UTF-8 sequence.
std::string errorArgument(std::string_view text);

// The error buffer handed to one library call: 4096 bytes, zero-filled.
class ErrorBuffer {
public:
    char* get() { return m_text.data(); }
    std::string text() const { return errorArgument(m_text.data()); }

private:
    std::array<char, 4096> m_text {};
};

// Record text of ODBCAddRecord: per index "field=value", or "@" (the record
// separator) when both are empty; each entry ended by NUL, one more NUL at
// the end. Both arrays hold the same number of elements.
std::string recordText(const Texts& fields, const Texts& values);
// Update text: per index "field=value", also "=" for two empty texts.
std::string updateText(const Texts& fields, const Texts& values);
// Every value as one entry, the same framing.
std::string valueList(const Texts& values);
// The column definitions joined with one blank between neighbours.
std::string columnSpecification(const Texts& columns);

// The run-time library's decimal conversion of a script's number text:
// leading blanks and a sign allowed, the number ends at the first other
// character, no digits give 0.
long decimalNumber(const std::string& text);

} // namespace tw::quenra::odbc
