#pragma once
// A pipe for the tests of this folder: both ends, closed when it goes.

#include "platform/posix/UniqueFd.h"

#include <unistd.h>

namespace tw::posix_tests {

struct TestPipe {
    TestPipe()
    {
        int ends[2];
        if (::pipe(ends) == 0) {
            reading.reset(ends[0]);
            writing.reset(ends[1]);
        }
    }
    UniqueFd reading;
    UniqueFd writing;
};

} // namespace tw::posix_tests
