#pragma once
// LogFont: the logical description of a font as the settings keep it: the
// numeric members (the byte members widened to their own range) and a face
// name of at most 31 characters.

#include <QString>

#include <cstdint>

namespace tw::settings {

struct LogFont {
    static constexpr int kMaxFaceName = 31;

    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    QString faceName;

    bool operator==(const LogFont&) const = default;
};

} // namespace tw::settings
