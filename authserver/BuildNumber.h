#pragma once
// The build number shown in the server's banners: the number of days from
// 1 January 1998 to the date this program was compiled, plus 4.

namespace tw::authserver {

unsigned GetBuildNumber();

// The same count for a compiler date text such as "Feb  7 2013"; 0 when the
// text cannot be read.
unsigned BuildNumberFromDate(const char* compileDate);

} // namespace tw::authserver
