#pragma once
// The sanitizer runtime this test program runs with, followed by a space,
// or empty without one: a sanitized program under test loads a preloaded
// test library only with that runtime as the first entry of its LD_PRELOAD.

#include <string>

namespace tw::testsupport {

std::string sanitizerRuntimePreload();

} // namespace tw::testsupport
