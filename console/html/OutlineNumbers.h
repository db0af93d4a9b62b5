#pragma once
// The outline numbers of headings: one counter per level, starting at 0;
// a heading of level L raises counter L and sets the deeper ones to 0, and
// its number is counters 1..L joined by ".". Levels 1 and 6 bound the
// range. A plain value for one composition.

#include <QString>

#include <array>

namespace tw::html {

class OutlineNumbers {
public:
    static constexpr int kLevels = 6;

    // Counts a heading of `level` and returns its number ("1.0.2").
    QString Next(int level);

private:
    std::array<unsigned, kLevels> m_counters {};
};

} // namespace tw::html
