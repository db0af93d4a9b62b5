#pragma once
// Module state that belongs to one Perl interpreter (each thread of a script
// runs one), kept in the interpreter's PL_modglobal under a key of the
// module's own. A new thread's interpreter starts with a copy of the state of
// the interpreter it is cloned from, as it does with the script's variables.
// The state is a trivially copyable value whose bytes are the entry's text;
// an interpreter without the entry reads a value-initialised one.

#include "agentmodule/src/perl/PerlApi.h"

#include <cstring>
#include <type_traits>

namespace tw::quenra {

template <typename T> T LoadInterpreterState(pTHX_ std::string_view key)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T state {};
    SV** entry = hv_fetch(PL_modglobal, key.data(), static_cast<I32>(key.size()), 0);
    if (entry != nullptr && SvPOK(*entry) && SvCUR(*entry) == sizeof(T))
        std::memcpy(&state, SvPVX(*entry), sizeof(T));
    return state;
}

template <typename T> void StoreInterpreterState(pTHX_ std::string_view key, const T& state)
{
    static_assert(std::is_trivially_copyable_v<T>);
    SV** entry = hv_fetch(PL_modglobal, key.data(), static_cast<I32>(key.size()), 1);
    sv_setpvn(*entry, reinterpret_cast<const char*>(&state), sizeof(T));
}

} // namespace tw::quenra
