#pragma once
// The version resource of a Windows executable (PE/COFF image) and its
// string values, read with every offset and length checked against the
// image: a malformed image has no resource, and nothing past its end is
// ever read.
//
// Layout used (all little-endian):
//   DOS header: "MZ"; at 0x3C the offset of the "PE\0\0" signature.
//   COFF header (20 bytes after the signature): section count at +2,
//   optional-header size at +16. Optional header: magic 0x10B (PE32, data
//   directories from +96, their count at +92) or 0x20B (PE32+, from +112,
//   count at +108); directory 2 is the resource table (RVA, size).
//   Section headers (40 bytes each, after the optional header): virtual
//   size +8, RVA +12, raw size +16, raw offset +20.
//   Resource directories: 16 bytes, named count +12, id count +14, then
//   8-byte entries (id, offset; the high bit marks a subdirectory); the
//   data entry: RVA +0, size +4. Type 16 is the version resource; its first
//   name and first language are taken.
//   Version blocks: length, value length, type (16-bit each), a UTF-16 key
//   ending in 0, the value and the children, each aligned to 4 bytes from
//   the resource's start. "StringFileInfo" holds tables keyed "%04X%04X"
//   (language, code page) of text values; "VarFileInfo"/"Translation" holds
//   the pairs (language, code page).

#include <optional>
#include <string>
#include <string_view>

namespace tw::quenra::files {

class VersionResource {
public:
    // The resource of an image in memory; nothing when it has none or is malformed.
    static std::optional<VersionResource> FromImage(std::string_view image);
    // The same for a file, read where the image's offsets lead; nothing also
    // when it cannot be read, or is cut short while it is read.
    static std::optional<VersionResource> FromFile(const std::string& path);

    // The value of a standard name ("FileVersion") in the first translation
    // the resource lists, as UTF-8; empty when missing.
    std::string Value(std::string_view name) const;

private:
    explicit VersionResource(std::string block)
        : m_block(std::move(block))
    {
    }

    std::string m_block; // the VS_VERSIONINFO bytes
};

} // namespace tw::quenra::files
