/*
 * Converts between the ODBC timestamp structure and text without using the locale. Parsing runs a
 * small cursor over the text: a date is tried first, and if that fails the cursor goes back and
 * the text is read as a time alone. The date and time readers write to the timestamp only after
 * their ranges have been checked. Whatever is left after trailing blanks makes the whole text
 * invalid.
 */
#include "libs/odbc/src/TimestampText.h"

#include <cstdio>

namespace tw::odbc {

namespace {

// A cursor over text it does not own, so the viewed characters must outlive it. A failed read may
// already have moved it; a caller that wants another attempt has to save the position and rewind.
class Reader {
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    bool take(char c)
    {
        if (!atEnd() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Reads 1 to maxDigits digits.
    std::optional<int> number(size_t maxDigits)
    {
        // Callers ask for at most 4 digits, so the value stays within 9999 and cannot overflow.
        // Further digits remain unread and make the next separator check fail: "12345-01-01" stops
        // at the 5.
        int value = 0;
        size_t digits = 0;
        while (!atEnd() && digits < maxDigits && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        return digits == 0 ? std::nullopt : std::optional<int>(value);
    }
    void skipDigits()
    {
        while (!atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            ++m_pos;
        }
    }
    void skipBlanks()
    {
        while (take(' ')) { }
    }
    size_t position() const { return m_pos; }
    void rewind(size_t position) { m_pos = position; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isValidDate(int year, int month, int day)
{
    // February has its common length here; the leap day is added below. 1900 has none, 2000 has
    // one.
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // The month must be checked before it is used as an index into the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    return day <= kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

bool readDate(Reader& reader, SQL_TIMESTAMP_STRUCT& timestamp)
{
    // The separator after the first number decides the order: "2024-3-5" is year first, "3/5/2024"
    // is month first. Up to four digits are read because the number may be a year.
    const auto first = reader.number(4);
    if (!first) {
        return false;
    }
    int year = 0, month = 0, day = 0;
    if (reader.take('-')) {
        const auto m = reader.number(2);
        if (!m || !reader.take('-')) {
            return false;
        }
        const auto d = reader.number(2);
        if (!d) {
            return false;
        }
        year = *first, month = *m, day = *d;
    } else if (reader.take('/')) {
        const auto d = reader.number(2);
        if (!d || !reader.take('/')) {
            return false;
        }
        const auto y = reader.number(4);
        if (!y) {
            return false;
        }
        month = *first, day = *d, year = *y;
    } else {
        return false;
    }
    if (!isValidDate(year, month, day)) {
        return false;
    }
    timestamp.year = static_cast<SQLSMALLINT>(year);
    timestamp.month = static_cast<SQLUSMALLINT>(month);
    timestamp.day = static_cast<SQLUSMALLINT>(day);
    return true;
}

bool readTime(Reader& reader, SQL_TIMESTAMP_STRUCT& timestamp)
{
    const auto hour = reader.number(2);
    if (!hour || !reader.take(':')) {
        return false;
    }
    const auto minute = reader.number(2);
    if (!minute) {
        return false;
    }
    int second = 0;
    if (reader.take(':')) {
        const auto s = reader.number(2);
        if (!s) {
            return false;
        }
        // Seconds are optional, but a colon after the minutes demands them. A fraction is accepted
        // only after seconds, so "12:30.5" leaves ".5" unread and the caller refuses it.
        second = *s;
        if (reader.take('.')) {
            reader.skipDigits();
        }
    }
    if (*hour > 23 || *minute > 59 || second > 59) {
        return false;
    }
    timestamp.hour = static_cast<SQLUSMALLINT>(*hour);
    timestamp.minute = static_cast<SQLUSMALLINT>(*minute);
    timestamp.second = static_cast<SQLUSMALLINT>(second);
    return true;
}

} // namespace

std::string formatTimestamp(const SQL_TIMESTAMP_STRUCT& timestamp)
{
    // Large enough for any field values: a six-character year, five numbers of up to five digits
    // and five separators make 36 characters plus the terminator.
    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02u:%02u:%02u", timestamp.year, timestamp.month, timestamp.day,
        timestamp.hour, timestamp.minute, timestamp.second);
    return text;
}

std::optional<SQL_TIMESTAMP_STRUCT> parseTimestamp(std::string_view text)
{
    SQL_TIMESTAMP_STRUCT timestamp {};
    Reader reader(text);
    reader.skipBlanks();
    const size_t start = reader.position();
    if (readDate(reader, timestamp)) {
        if (reader.take(' ') || reader.take('T')) {
            reader.skipBlanks();
            // Blanks after a date may simply be trailing ones, so reaching the end here leaves the
            // time at midnight.
            if (!reader.atEnd() && !readTime(reader, timestamp)) {
                return std::nullopt;
            }
        }
    } else {
        // A time alone lies on the zero date of the platform's date type.
        reader.rewind(start);
        timestamp = SQL_TIMESTAMP_STRUCT { 1899, 12, 30, 0, 0, 0, 0 };
        if (!readTime(reader, timestamp)) {
            return std::nullopt;
        }
    }
    reader.skipBlanks();
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return timestamp;
}

} // namespace tw::odbc
