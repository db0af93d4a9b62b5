// Every test program of the console core runs with HOME, the XDG folders and
// TMPDIR in a temporary folder of its own, removed at exit, so that no test
// writes into the real home folder. Built before any test runs, including
// the start-up of the log and folders.

#include "testing/TempHome.h"

namespace tw::test {
namespace temp_home {

const testsupport::TempHome g_home;

} // namespace temp_home
} // namespace tw::test
