#pragma once
// For tests of libcurl transfers on a full machine: libcurl started afresh
// with allocation functions whose copy of a text fails where the text holds
// kUncopiableText, as on a machine out of memory. For a forked child only
// (testing/LimitedChild.h): libcurl takes them only when not started, so the
// process's libcurl is stopped first.

namespace tw::testsupport {

// The part of a text (a mail address, a file name) whose copies fail.
inline constexpr const char* kUncopiableText = "full@example.com";

// Restarts libcurl as above; false when it could not be restarted.
bool RestartCurlWithFailingCopies();

} // namespace tw::testsupport
