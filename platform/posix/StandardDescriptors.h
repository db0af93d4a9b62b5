#pragma once
// Opens /dev/null on each of standard input, output and error that is closed,
// as a service manager, a cron job or a double fork may leave them. A program
// calls it first, before it opens any file: otherwise its first file or
// socket takes the number 1 or 2, and what it or a library writes to standard
// output or error goes into that file or socket. Main thread, at the start.

namespace tw {

void openClosedStandardDescriptors();

} // namespace tw
