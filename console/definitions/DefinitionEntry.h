#pragma once
// CDefinitionEntry: the base of one entry of the kinds that keep an entry's
// definition text as raw bytes until it is needed. The text is held as one
// UTF-8 buffer, optionally in the compressed-buffer format, and expanded
// into lines on demand; the custom displays keep hundreds of definitions
// cheaply this way.
//
// States: empty after construction; raw after SetTextFromBuffer or a copy
// of a raw entry; expanded (lines filled, raw cleared) after ExpandText. The
// raw buffer stays until FreeText or destruction. A kind that has taken
// everything into its own members (LoadFull) calls FreeText.
//
// Entries copy like values: a copy takes the flags, the sizes, the lines and
// the raw buffer as CopyText does, so records of this base can live in a
// record store (DefinitionStore.h). One entry belongs to one thread.

#include <QByteArray>
#include <QStringList>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::definitions {

class CDefinitionEntry {
public:
    CDefinitionEntry() = default;
    virtual ~CDefinitionEntry() = default;
    CDefinitionEntry(const CDefinitionEntry& other) { CopyText(other); }
    CDefinitionEntry& operator=(const CDefinitionEntry& other)
    {
        if (&other != this)
            CopyText(other);
        return *this;
    }

    // Fills the entry's members from its (expanded) text.
    virtual void LoadFull() = 0;
    // Fills the entry from the given lines.
    virtual void LoadFromLines(const QStringList& lines) = 0;

    // The buffer's lines, each followed by a line feed, become the raw text
    // (not compressed); raw is set.
    void SetTextFromBuffer(const text::CBlockStringArray& buffer);
    // Keeps the raw text in the compressed-buffer format when that makes it
    // smaller; nothing for an expanded, already compressed or short text.
    void CompressText();
    // Nothing unless the text is raw. Otherwise the text (decompressed
    // first when needed) is split at every line feed into the lines (empty
    // pieces stay empty lines; an empty text gives no lines) and raw is
    // cleared. A compressed text that does not inflate is logged and leaves
    // the entry raw, without lines; the result is then false.
    bool ExpandText();
    // Copies the flags, a copy of the raw buffer (none when the other's raw
    // size is 0), the sizes and the lines.
    void CopyText(const CDefinitionEntry& other);
    // Frees the raw buffer, zeroes both sizes and empties the lines.
    void FreeText();

    const QByteArray& GetRawText() const { return m_rawBuffer; }
    int GetRawSize() const { return m_rawSize; }
    // Bytes of the uncompressed text.
    int GetTextSize() const { return m_textSize; }
    const QStringList& GetLines() const { return m_lines; }
    bool IsRaw() const { return m_raw; }
    bool IsLoaded() const { return m_loaded; }
    bool IsCompressed() const { return m_compressed; }

protected:
    // The kind's mark that its members are complete.
    void SetLoaded(bool loaded) { m_loaded = loaded; }

private:
    bool m_raw = false;
    bool m_compressed = false;
    bool m_loaded = false;
    int m_rawSize = 0;
    int m_textSize = 0;
    QByteArray m_rawBuffer;
    QStringList m_lines;
};

} // namespace tw::definitions
