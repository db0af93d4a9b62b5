#pragma once
// LOGFONT: the logical description of a font as definition files store it:
// thirteen numbers (five 32-bit ones, eight bytes) and a face name of at
// most 31 characters. A plain value; copies are deep.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

struct LOGFONT {
    static constexpr qsizetype kMaxFaceName = 31;

    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    // The thirteen numbers in the order files store them, each as its 32-bit
    // pattern (a negative height reads as a large unsigned number): the five
    // wide members, then the eight bytes.
    static constexpr std::size_t kNumberCount = 13;
    using Numbers13 = std::array<std::uint32_t, kNumberCount>;

    // A font of the thirteen numbers (the bytes take the low 8 bits of
    // theirs) and no face name.
    static LOGFONT FromNumbers(const Numbers13& numbers)
    {
        LOGFONT font;
        std::size_t i = 0;
        for (const auto member : kWideMembers)
            font.*member = std::int32_t(numbers[i++]);
        for (const auto member : kByteMembers)
            font.*member = std::uint8_t(numbers[i++]);
        return font;
    }
    Numbers13 Numbers() const
    {
        Numbers13 numbers {};
        std::size_t i = 0;
        for (const auto member : kWideMembers)
            numbers[i++] = std::uint32_t(this->*member);
        for (const auto member : kByteMembers)
            numbers[i++] = this->*member;
        return numbers;
    }
    // The numbers in decimal, each followed by one blank, as the files write
    // them before the face name.
    QString NumbersText() const
    {
        QString text;
        for (const std::uint32_t number : Numbers())
            text += QString::number(number) + QLatin1Char(' ');
        return text;
    }

    // The face name cut to kMaxFaceName characters.
    void SetFaceName(const QString& face) { lfFaceName = face.left(kMaxFaceName); }

    bool operator==(const LOGFONT&) const = default;

private:
    static constexpr std::array<std::int32_t LOGFONT::*, 5> kWideMembers { &LOGFONT::lfHeight, &LOGFONT::lfWidth,
        &LOGFONT::lfEscapement, &LOGFONT::lfOrientation, &LOGFONT::lfWeight };
    static constexpr std::array<std::uint8_t LOGFONT::*, 8> kByteMembers { &LOGFONT::lfItalic, &LOGFONT::lfUnderline,
        &LOGFONT::lfStrikeOut, &LOGFONT::lfCharSet, &LOGFONT::lfOutPrecision, &LOGFONT::lfClipPrecision,
        &LOGFONT::lfQuality, &LOGFONT::lfPitchAndFamily };
};

} // namespace tw
