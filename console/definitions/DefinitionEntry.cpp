/*
 * Keeps a definition's text either as raw UTF-8 bytes, plain or compressed, or as a list of lines,
 * with m_raw telling which form is current. SetTextFromBuffer fills the raw form, CompressText can
 * shrink it, and ExpandText makes the lines when they are needed.
 */
#include "console/definitions/DefinitionEntry.h"

#include "common/net/CompressedBuffer.h"
#include "common/text/BlockStringArray.h"
#include "console/core/LogFunctions.h"

namespace tw::definitions {

void CDefinitionEntry::SetTextFromBuffer(const text::CBlockStringArray& buffer)
{
    m_rawBuffer.clear();
    for (std::size_t i = 0; i < buffer.GetCount(); ++i) {
        m_rawBuffer.append(buffer.GetChars(i));
        m_rawBuffer.append('\n');
    }
    m_rawSize = int(m_rawBuffer.size());
    m_textSize = m_rawSize;
    m_compressed = false;
    m_raw = true;
}

void CDefinitionEntry::CompressText()
{
    if (!m_raw || m_compressed)
        return;
    // Works on a copy, so a failed compression leaves the plain text as it was. m_textSize keeps
    // the uncompressed length, which ExpandText hands to the decompressor.
    QByteArray packed = m_rawBuffer;
    std::size_t length = std::size_t(packed.size());
    if (!net::CompressBuffer(reinterpret_cast<std::uint8_t*>(packed.data()), length))
        return;
    packed.truncate(qsizetype(length));
    m_rawBuffer = packed;
    m_rawSize = int(length);
    m_compressed = true;
}

bool CDefinitionEntry::ExpandText()
{
    if (!m_raw)
        return true;
    m_lines.clear();
    QByteArray text = m_rawBuffer;
    if (m_compressed) {
        auto inflated = net::DecompressBuffer(reinterpret_cast<const std::uint8_t*>(m_rawBuffer.constData()),
            std::size_t(m_rawBuffer.size()), std::size_t(m_textSize));
        if (!inflated) {
            LogError(
                QStringLiteral("Error expanding a definition"), QString::fromStdString(inflated.status().message()));
            // m_raw stays true, so the entry still counts as unexpanded and the buffer is kept.
            return false;
        }
        text = QByteArray(reinterpret_cast<const char*>(inflated->data()), qsizetype(inflated->size()));
    }
    // Splitting an empty string would give one empty line; the check leaves the list empty
    // instead.
    if (!text.isEmpty())
        m_lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    m_raw = false;
    return true;
}

void CDefinitionEntry::CopyText(const CDefinitionEntry& other)
{
    m_raw = other.m_raw;
    m_loaded = other.m_loaded;
    m_compressed = other.m_compressed;
    m_rawBuffer = other.m_rawSize == 0 ? QByteArray() : other.m_rawBuffer;
    m_rawSize = other.m_rawSize;
    m_textSize = other.m_textSize;
    m_lines = other.m_lines;
}

void CDefinitionEntry::FreeText()
{
    m_rawBuffer = QByteArray();
    m_rawSize = 0;
    m_textSize = 0;
    m_lines.clear();
}

} // namespace tw::definitions
