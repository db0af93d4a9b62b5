#pragma once
// LOGFONT: the logical description of a font as definition files store it:
// thirteen numbers (five 32-bit ones, eight bytes) and a face name of at
// most 31 characters. A plain value; copies are deep.

#include <QString>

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

    // The face name cut to kMaxFaceName characters.
    void SetFaceName(const QString& face) { lfFaceName = face.left(kMaxFaceName); }

    bool operator==(const LOGFONT&) const = default;
};

} // namespace tw
