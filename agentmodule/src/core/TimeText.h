#pragma once
// The time, duration and logon-hour texts of the module's results. Local
// times follow the process's time zone (TZ); the forms are the C locale's,
// whatever the locale. Pure and thread-safe.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace tw::quenra {

// The local time in the C locale's "%c" form ("Thu Feb  7 17:53:23 2013");
// "Date out of range" for 0 and negative times.
std::string FormatLocalTime(std::int64_t secondsSince1970);
// The local time as "%Y-%m-%d %H:%M:%S"; "Date out of range" as above.
std::string FormatTimestamp(std::int64_t secondsSince1970);
// "%d %02d:%02d:%02d" (days, hours, minutes, seconds) from one day on,
// else "%02d:%02d:%02d".
std::string FormatDuration(std::int32_t seconds);
// A file time (100-ns units since 1601) as calendar time, not converted to
// local time, in the "%c" form; empty for 0; "error" when it is past what a
// file time may hold.
std::string FormatFileTime(std::uint64_t fileTime);

// The 168 logon hours of a week, bit 0 of byte 0 first, kept in universal time.
using LogonHours = std::array<std::uint8_t, 21>;

// Moves the hours by the time-zone bias, whole hours only: by the hours when
// `forward` is set, back by them when it is clear (new bit p takes old bit
// p + shift, around the week). `text` becomes the new bits as 168 "0"/"1"
// characters. A bias under an hour changes neither the bitmap nor the text.
void ShiftLogonHours(bool forward, int biasMinutes, LogonHours& hours, std::string& text);

} // namespace tw::quenra
