#pragma once
// The Perl headers as the module's C++ includes them: the standard headers
// first (perl.h's macros would break them), the interpreter reached through
// the interpreter argument of each call (PERL_NO_GET_CONTEXT), and the
// macros that clash with the standard library removed afterwards.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <XSUB.h>
#include <perl.h>

#undef do_open
#undef do_close
#undef seed
