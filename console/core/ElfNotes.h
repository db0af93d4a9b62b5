#pragma once
// Finding a note in an ELF file (64-bit, little-endian) by its section headers.
//
// File header: bytes 0-3 "\x7F" "ELF", byte 4 class (2 = 64-bit), byte 5 data
// (1 = little-endian), section header table offset at 0x28 (8 bytes), entry
// size at 0x3A (2), entry count at 0x3C (2).
// Section header: type at 4 (4 bytes; 7 = note), offset at 24 (8), size at 32 (8).
// Note: name size (4), descriptor size (4), type (4), the name with its NUL
// padded to 4 bytes, the descriptor padded to 4 bytes.
// Every size and offset is checked against the file before it is used.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace tw {

// The descriptor of the first note of that owner and type; nullopt when the
// file cannot be read, is not such an ELF file or has no such note.
std::optional<QByteArray> FindElfNote(const QString& path, QByteArrayView owner, std::uint32_t type);

} // namespace tw
