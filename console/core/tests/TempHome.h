#pragma once
// Every test program of the console core runs with HOME, the XDG folders and
// TMPDIR in a temporary folder of its own, removed at exit, so that no test
// writes into the real home folder.

#include <QString>

namespace tw::test {

// The temporary home of this test program.
QString TempHome();

} // namespace tw::test
