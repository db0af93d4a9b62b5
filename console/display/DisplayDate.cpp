/*
 * Turns the text of a date cell into one comparable number. ParseDisplayDate tries three readers
 * in a fixed order, and the first that recognises the text decides. Each reader only splits the
 * text into fields; FileTimeOf does the range checks and the arithmetic for them, so 0 means "no
 * date" throughout.
 */
#include "console/display/DisplayDate.h"

#include "console/core/VariantDate.h"

#include <QDate>

#include <cstdint>

namespace tw::display {
namespace display_date {

// A decimal number as the C library's scanners read one: blanks skipped, an
// optional sign, at least one digit; values past the 32-bit range are held
// at its ends.
bool readNumber(QStringView text, qsizetype& at, int& value)
{
    while (at < text.size() && text[at] == u' ')
        ++at;
    // The sign is looked at through a second position, so a sign without digits fails and leaves
    // `at` on the sign, with only the blanks skipped.
    qsizetype digitsAt = at;
    const bool negative = digitsAt < text.size() && text[digitsAt] == u'-';
    if (digitsAt < text.size() && (text[digitsAt] == u'-' || text[digitsAt] == u'+'))
        ++digitsAt;
    std::int64_t number = 0;
    qsizetype end = digitsAt;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
        // The cap is 2^31, not 2^31 - 1, so that -2147483648 can still be reached; the positive
        // end is cut to 2147483647 when the value is stored.
        number = std::min<std::int64_t>(number * 10 + (text[end].unicode() - u'0'), std::int64_t(1) << 31);
        ++end;
    }
    if (end == digitsAt)
        return false;
    at = end;
    value = int(negative ? std::max<std::int64_t>(-number, INT32_MIN) : std::min<std::int64_t>(number, INT32_MAX));
    return true;
}

// A word up to the next blank, at most 255 units.
bool readWord(QStringView text, qsizetype& at, QStringView& word)
{
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype start = at;
    while (at < text.size() && text[at] != u' ' && at - start < 255)
        ++at;
    word = text.sliced(start, at - start);
    return !word.isEmpty();
}

// The caller must have checked the length, since the slice has to lie within the text. A part
// without digits counts as 0, which FileTimeOf refuses for a month or a day.
int twoOrFour(QStringView text, qsizetype from, qsizetype length)
{
    int value = 0;
    qsizetype at = 0;
    return readNumber(text.sliced(from, length), at, value) ? value : 0;
}

std::uint64_t fromIsoLike(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return 0;
    const int year = twoOrFour(text, 0, 4);
    const int month = twoOrFour(text, 5, 2);
    const int day = twoOrFour(text, 8, 2);
    const int hour = twoOrFour(text, 11, 2);
    const int minute = twoOrFour(text, 14, 2);
    const int second = twoOrFour(text, 17, 2);
    // The framework's dates run from the year 100 to 9999.
    if (year < 100 || year > 9999)
        return 0;
    return FileTimeOf(year, month, day, hour, minute, second, 0);
}

std::uint64_t fromMonthName(QStringView original)
{
    if (!original.contains(u'-') || !original.contains(u':'))
        return 0;
    QString text = original.toString();
    for (QChar& c : text)
        if (c == u'-' || c == u':' || c == u'.')
            c = u' ';
    int numbers[6] = {}; // day, year, hour, minute, second, hundredths
    QStringView month;
    qsizetype at = 0;
    // Reading stops at the first number that is missing and leaves the rest 0. "12-JAN-2005
    // 10:11:12.34" gives 12, "JAN", then 2005, 10, 11, 12 and 34.
    if (readNumber(text, at, numbers[0]) && readWord(text, at, month))
        for (int i = 1; i < 6 && readNumber(text, at, numbers[i]); ++i) { }
    const qsizetype found
        = month.isEmpty() ? -1 : QStringView(u"JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC").indexOf(month);
    // Hundredths past 99 make no date; ten times a large one does not fit an int.
    if (found < 0 || numbers[5] < 0 || numbers[5] > 99)
        return 0;
    // Each name takes four units of the list, so "MAR", found at 8, gives 8 / 4 + 1 = 3. The 34
    // hundredths become 340 milliseconds.
    return FileTimeOf(numbers[1], int(found / 4) + 1, numbers[0], numbers[2], numbers[3], numbers[4], numbers[5] * 10);
}

} // namespace display_date

std::uint64_t FileTimeOf(int year, int month, int day, int hour, int minute, int second, int milliseconds)
{
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59 || milliseconds < 0 || milliseconds > 999)
        return 0;
    // The range check above sets no upper limit for the day; QDate refuses days such as 30
    // February.
    const QDate date(year, month, day);
    if (!date.isValid())
        return 0;
    const std::int64_t days = date.toJulianDay() - QDate(1601, 1, 1).toJulianDay();
    // One second past midnight on 1601-01-02 is 1 day, so 86,400,000 + 1,000 ms, and
    // 864,010,000,000 units after the scaling below.
    const std::int64_t ms = ((days * 24 + hour) * 60 + minute) * 60'000 + std::int64_t(second) * 1000 + milliseconds;
    return std::uint64_t(ms) * 10'000;
}

std::uint64_t ParseDisplayDate(QStringView text)
{
    // A text this reader accepts is settled here: if its year is before 1601 the result is 0 and
    // the other forms are not tried.
    if (const std::optional<WrittenDateTime> parsed = ParseWrittenDate(text.toString())) {
        const QDate date = parsed->date;
        const QTime time = parsed->time;
        return FileTimeOf(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), 0);
    }
    if (const std::uint64_t date = display_date::fromIsoLike(text))
        return date;
    return display_date::fromMonthName(text);
}

} // namespace tw::display
