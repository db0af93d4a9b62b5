#pragma once
// A path or name a script gives names one object only when it holds no NUL
// byte: the system's calls and the helper libraries' C interfaces end a text
// at its first NUL, so "a\0b" would name "a".

#include <string_view>

namespace tw::quenra {

inline bool IsPathText(std::string_view path)
{
    return path.find('\0') == std::string_view::npos;
}

} // namespace tw::quenra
