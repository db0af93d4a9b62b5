#pragma once
// A path or name a script gives names one object only when it holds no NUL
// byte: the system's calls and the helper libraries' C interfaces end a text
// at its first NUL, so "a\0b" would name "a".

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tw::quenra {

inline bool IsPathText(std::string_view path)
{
    return path.find('\0') == std::string_view::npos;
}

// True when no text of `texts`, nor any entry of `lists`, holds a NUL byte.
inline bool ArePathTexts(
    std::initializer_list<std::string_view> texts, std::initializer_list<const std::vector<std::string>*> lists = {})
{
    return std::all_of(texts.begin(), texts.end(), IsPathText)
        && std::all_of(lists.begin(), lists.end(), [](const std::vector<std::string>* list) {
               return std::all_of(list->begin(), list->end(), [](const std::string& text) { return IsPathText(text); });
           });
}

// True when no entry of `list` holds `separator`, the byte that joins the
// entries for a library: the library would read such an entry as two.
inline bool AreListEntries(const std::vector<std::string>& list, char separator)
{
    return std::none_of(list.begin(), list.end(),
        [separator](const std::string& text) { return text.find(separator) != std::string::npos; });
}

} // namespace tw::quenra
