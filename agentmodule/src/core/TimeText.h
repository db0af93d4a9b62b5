#pragma once
// The time, duration and logon-hour texts of the module's results. Local
// times follow the process's time zone (TZ); the forms are the C locale's,
// whatever the locale. Pure and thread-safe.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tw::quenra {

// The local time in the C locale's "%c" form ("Thu Feb  7 17:53:23 2013");
// "Date out of range" for 0 and negative times.
std::string FormatLocalTime(std::int64_t secondsSince1970);
// The local time as "%Y-%m-%d %H:%M:%S"; "Date out of range" as above.
std::string FormatTimestamp(std::int64_t secondsSince1970);
// The texts of FormatLocalTime or FormatTimestamp for many times, as a
// search writes them for thousands of records: the local time is worked out
// once per day, whose text is kept, and a time of the same local day only
// has its hours, minutes and seconds written. A day is kept when its first
// and last second read as its 00:00:00 and 23:59:59 with one UTC offset, so
// that no change of offset and no leap second falls within it; on a day
// that has one, each hour that has none is kept so. One thread; make one
// per search, so that it follows the time zone as it is then.
class LocalTimeTexts {
public:
    enum class Form {
        CLocale, // FormatLocalTime
        Timestamp, // FormatTimestamp
    };

    explicit LocalTimeTexts(Form form)
        : m_form(form)
    {
    }

    // The text of the time; valid until the next call.
    std::string_view Text(std::int64_t secondsSince1970);

private:
    Form m_form;
    std::int64_t m_start = 0; // the seconds [m_start, m_end) of the day or hour kept
    std::int64_t m_end = 0;
    int m_firstHour = 0; // the hour of the day at m_start
    std::string m_text;
};

// "%d %02d:%02d:%02d" (days, hours, minutes, seconds) from one day on,
// else "%02d:%02d:%02d"; in 64 bits, so that an unsigned 32-bit age past
// 2^31 seconds shows its days.
std::string FormatDuration(std::int64_t seconds);
// A file time (100-ns units since 1601) as calendar time, not converted to
// local time, in the "%c" form; empty for 0; "error" when it is past what a
// file time may hold.
std::string FormatFileTime(std::uint64_t fileTime);
// The file time of a time since 1970 (`nanoseconds` under a second); 0
// before 1601. A time past what a file time may hold (a file system can
// keep seconds up to 2^63) gives the first such file time, which
// FormatFileTime writes as "error", and never wraps into an earlier date.
std::uint64_t FileTimeOf(std::int64_t secondsSince1970, std::uint32_t nanoseconds);
// The file time of the local calendar time at that moment (the zone's offset
// then added), as FormatFileTime writes it; 0 for a time at or before 1970,
// which a caller has for "not known".
std::uint64_t LocalFileTimeOf(std::int64_t secondsSince1970, std::uint32_t nanoseconds);

// The 168 logon hours of a week, bit 0 of byte 0 first, kept in universal time.
using LogonHours = std::array<std::uint8_t, 21>;

// Moves the hours by the time-zone bias, whole hours only: by the hours when
// `forward` is set, back by them when it is clear (new bit p takes old bit
// p + shift, around the week). `text` becomes the new bits as 168 "0"/"1"
// characters. A bias under an hour changes neither the bitmap nor the text.
void ShiftLogonHours(bool forward, int biasMinutes, LogonHours& hours, std::string& text);

} // namespace tw::quenra
