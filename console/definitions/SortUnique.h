#pragma once
// Sorting the titles and folders that stores list. Pure.

#include <QStringList>

#include <algorithm>

namespace tw::definitions {

// Ascending by UTF-16 code units (case sensitive), each text once.
inline void SortUnique(QStringList& texts)
{
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
}

} // namespace tw::definitions
