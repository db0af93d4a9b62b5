#pragma once
// CDefinitionList: the base of every definition store. One store holds the
// entries of one definition kind and reads and writes one definition file
// (DefinitionFileFormat.h) in the user's or the system-wide area of the
// authorization server.
//
// Each store supplies the nine operations below and follows one pattern:
//  - Load: LoadUserFile or LoadSystemFile under the kind's file name
//    (CDefinitionFiles), parse the lines (reporting each line to the
//    progress, when one is given), then LogLoaded with the titles read;
//  - SerializeSome (titles, lines, product text): WriteFileHeader, the
//    selected entries with the field writers and the kind's end-of-entry
//    marker, the kind's closing lines and WriteFileTrailer, then cut the
//    list to the running index;
//  - Save: serialize all entries, then SaveUserFile or SaveSystemFile.
//
// Loading: a missing file is an empty list (true, no lines, no log entry).
// Other read failures give false, the error text and one "Error loading
// %s..." entry in the Errors tab. A file that was read is checked
// (CDefinitionFileCheck): its product text is kept and the store is valid
// when the checksum line was found; a file without it is logged as an error
// and still returned for parsing, with valid cleared. A load of a missing or
// empty file leaves valid and product as they were.
//
// Saving: a failed write gives false, the error text and one "Error saving
// %s..." entry; with "File Save Status To Logfile" on, a successful save is
// logged as "Saving %s...". The entry carries every line of the file, except
// for the kinds that hold secrets (CDefinitionFiles::HoldsSecrets), whose
// entries give only the number of lines.
//
// The writers take the line list being built and the running line index,
// which they advance; a list may be pre-sized, and is grown by 1000 lines
// whenever the index reaches its end, so callers cut it to the index at the
// end. UI thread only; the base holds no lock.

#include "console/definitions/DefinitionArea.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::definitions {

class CDefinitionFileCheck;
class CDefinitionServices;

class CDefinitionList {
public:
    static constexpr qsizetype kGrowBy = 1000;

    // Empty product, not valid. `services` must outlive the list.
    explicit CDefinitionList(CDefinitionServices& services);
    virtual ~CDefinitionList() = default;

    // --- the nine operations of every store ---------------------------------
    // True when the kind's files end with the checksum block.
    virtual bool HasChecksum() const = 0;
    virtual bool TitleExists(const QString& title) const = 0;
    virtual int GetCount() const = 0;
    // True when the kind's files carry the "#{{PRODUCT:" line.
    virtual bool HasProductHeader() const = 0;
    // Brings the store to its complete state (most kinds: nothing).
    virtual void ResetEntries() = 0;
    // Runs the kind's editor (CDefinitionServices::FindEditor) for a new
    // entry; true when one was added.
    virtual bool New() = 0;
    // Runs the kind's editor on the titled entry; true when it changed.
    virtual bool Edit(const QString& title) = 0;
    // Every entry's own consistency check; true when all pass.
    virtual bool CheckAll(int flag) = 0;
    // The titles of all entries in list order; returns their number.
    virtual int GetTitles(QStringList& titles) const = 0;

    // --- reading and writing files (see the header comment) -----------------
    // `title` names the kind in log entries.
    bool LoadUserFile(QStringList& lines, const QString& title, const QString& fileName, QString& error);
    bool LoadSystemFile(QStringList& lines, const QString& title, const QString& fileName, QString& error);
    bool LoadFile(
        QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error);
    bool LoadUserFileBuffer(
        text::CBlockStringArray& buffer, const QString& title, const QString& fileName, QString& error);
    bool LoadFileBuffer(text::CBlockStringArray& buffer, const QString& title, const QString& fileName,
        DefinitionArea area, QString& error);
    bool SaveUserFile(const QStringList& lines, const QString& title, const QString& fileName, QString& error);
    bool SaveSystemFile(const QStringList& lines, const QString& title, const QString& fileName, QString& error);
    bool SaveFile(
        const QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error);
    // With "File Load Status To Logfile" on, logs "Loaded %d %s..." with the
    // entry titles in the Trace tab. Always true.
    bool LogLoaded(const QString& title, const QStringList& entryTitles) const;

    // --- reading field lines ----------------------------------------------------
    // The number a field line begins with (0 when none) and the text after
    // its first blank (empty when it has none).
    static int ReadField(const QString& line, QString& text);

    // --- writers --------------------------------------------------------------
    // Stores the text at the index (overwriting what is there, growing the
    // list when needed) and advances the index.
    static void AppendLine(const QString& text, QStringList& lines, qsizetype& index);
    // "%03d %s", "%03d %d %s", "%03d %u" and "%03d %f" (an OLE date).
    static void WriteString(int code, const QString& text, QStringList& lines, qsizetype& index);
    static void WriteIntString(int code, int number, const QString& text, QStringList& lines, qsizetype& index);
    static void WriteUInt(int code, unsigned value, QStringList& lines, qsizetype& index);
    static void WriteDate(int code, const QDateTime& date, QStringList& lines, qsizetype& index);
    // One line per text, all with the same code (and number); returns the count.
    static int WriteStrings(int code, const QStringList& texts, QStringList& lines, qsizetype& index);
    static int WriteIntStrings(int code, int number, const QStringList& texts, QStringList& lines, qsizetype& index);
    // "#".
    static void WriteSeparator(QStringList& lines, qsizetype& index);
    static void WriteRawLine(const QString& text, QStringList& lines, qsizetype& index);
    // The header box and its "#" line; called first, with the index at 0.
    void WriteFileHeader(QStringList& lines, qsizetype& index, const QString& contents) const;
    // The product line (HasProductHeader) and the checksum block
    // (HasChecksum) over lines 0 up to the index.
    void WriteFileTrailer(QStringList& lines, qsizetype& index, const QString& product) const;

    CDefinitionServices& GetServices() const { return m_services; }

    // --- what the last checked load found --------------------------------------
    void SetProduct(const QString& product) { m_product = product; }
    const QString& GetProduct() const { return m_product; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsValid() const { return m_valid; }

private:
    bool Read(DefinitionArea area, const QString& fileName, QStringList* lines, text::CBlockStringArray* buffer,
        QString& error, std::uint32_t& status) const;
    // Takes the check's findings; false when the load counts as failed.
    bool TakeCheck(const CDefinitionFileCheck& check, QString& error);
    // Writes the lines back with a fresh checksum line and logs the repair.
    void RepairChecksum(QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area) const;
    void LogLoadError(const QString& title, const QString& fileName, DefinitionArea area, const QString& error) const;
    QString DirectoryText(DefinitionArea area) const;

    CDefinitionServices& m_services;
    bool m_valid = false;
    QString m_product;
};

} // namespace tw::definitions
