#pragma once
// The text and byte forms of dynamic-recordset fields and the storing of a
// text into a field. Numbers read and print in the C locale; texts that are
// not UTF-8 read as Windows-1252. Thread-safe.

#include "console/archive/CODBCDynamicField.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tw::archive {

// Long-data modes of FieldValueToText for kind 11.
enum LongDataMode { kLongDataNone = 0, kLongDataSize = 1, kLongDataText = 4 };

// The display text of the field's value; empty for NULL. False, with empty
// text, for kind 9 and kinds without a text form. Kind 11: mode 1 gives
// "Bytes : 1,234,567", mode 4 the bytes as text, any other mode nothing.
bool FieldValueToText(QString& text, const CODBCDynamicField& field, int longDataMode);
// The raw bytes of the value (numbers little-endian, texts UTF-16LE, the
// timestamp as its 16-byte structure); empty for NULL. False for kinds
// without a byte form.
bool FieldValueToBytes(QByteArray& bytes, const CODBCDynamicField& field);
// Stores `text` into the field and marks it dirty; the empty text stores
// NULL. False, with the reason in `error` when given, when the text does
// not fit the kind; long data only when `allowLongData`.
bool TextToFieldValue(const QString& text, CODBCDynamicField& field, QString* error, bool allowLongData);

// "%c" of the local time; empty when the C library cannot convert it.
void FormatFieldTime(QString& text, std::int64_t time);
void FormatFieldTimestamp(QString& text, const SQL_TIMESTAMP_STRUCT& timestamp);
// The text read as a decimal floating-point number in the C locale (0 when none).
double TextToDouble(const QString& text);

} // namespace tw::archive
