#pragma once
// CDefinitionList: the base of every definition store. One store holds the
// entries of one definition kind and reads and writes one definition file
// (DefinitionFileFormat.h) in the user's or the system-wide area of the
// authorization server.
//
// Each store is built with its kind's row (KindInfo.h) and shows one face:
//  - Load (progress, error): read the kind's file in its area under its file
//    name (CDefinitionFiles) and, when that worked, ParseLines; a failed
//    read leaves the entries as they were;
//  - ParseLines (progress, lines): replace every entry by those of the
//    lines, reporting each line to the progress when one is given
//    (ForEachContentLine walks them so), then LogLoaded with the titles read;
//  - SerializeAll (lines): the entries with the field writers and the
//    kind's end-of-entry marker, framed by WriteFileLines (header, trailer,
//    the list cut to the running index);
//  - WriteLines (lines, error): write the lines as the kind's file;
//  - Save (error), run here for every kind: SerializeAll, then WriteLines;
//  - DescribeEntries (facts): each entry's title, folder and access lines.
// The nine answers default to what the kind's row says; a store overrides
// only those its kind answers otherwise.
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
#include "console/definitions/EntryFacts.h"
#include "console/definitions/KindInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::definitions {

class CDefinitionFileCheck;
class DefinitionLoadProgress;
class CDefinitionServices;

class CDefinitionList {
public:
    static constexpr qsizetype kGrowBy = 1000;

    // Empty product, not valid. `services` must outlive the list; `info` is
    // the kind's row (a constexpr of static storage).
    CDefinitionList(CDefinitionServices& services, const KindInfo& info);
    virtual ~CDefinitionList() = default;

    const KindInfo& Info() const { return m_info; }
    // The kind's contents title ("Telnet Clients").
    QString Contents() const { return QLatin1StringView(m_info.contents); }
    // The area the kind's file is read from and written to: the row's, or
    // for kinds kept in either, the one last set (the user's at first).
    DefinitionArea Area() const { return m_area; }
    void SetArea(DefinitionArea area) { m_area = area; }

    // --- the nine operations of every store ---------------------------------
    // True when the kind's files end with the checksum block (the row's).
    virtual bool HasChecksum() const { return m_info.checksum; }
    // True when an entry of the title exists, compared as the row says.
    virtual bool TitleExists(const QString& title) const;
    virtual int GetCount() const = 0;
    // True when the kind's files carry the "#{{PRODUCT:" line (the row's).
    virtual bool HasProductHeader() const { return m_info.productHeader; }
    // Brings the store to its complete state (most kinds: nothing).
    virtual void ResetEntries() { }
    // Runs the kind's editor (CDefinitionServices::FindEditor) for a new
    // entry; true when one was added. Kinds without an editor: false.
    virtual bool New() { return false; }
    // Runs the kind's editor on the titled entry; true when it changed.
    // Kinds without an editor: false.
    virtual bool Edit(const QString&) { return false; }
    // Every entry's own consistency check; true when all pass (most kinds:
    // nothing to check).
    virtual bool CheckAll(int) { return true; }
    // The titles of all entries in list order; returns their number.
    virtual int GetTitles(QStringList& titles) const = 0;

    // --- the face every kind shows (see the header comment) -----------------
    virtual bool Load(DefinitionLoadProgress* progress, QString& error);
    [[nodiscard]] virtual bool WriteLines(const QStringList& lines, QString& error);
    virtual bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) = 0;
    virtual void SerializeAll(QStringList& lines) const = 0;
    virtual void DescribeEntries(QList<EntryFacts>& facts) const = 0;
    bool Save(QString& error);
    // SerializeAll for a file about to be written. False, with the reason as
    // the error and one "Error saving %s..." entry, when the lines cannot be
    // given their digests (MD5 refused): nothing is then to be written.
    bool SerializeForSaving(QStringList& lines, QString& error) const;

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
    [[nodiscard]] bool SaveUserFile(
        const QStringList& lines, const QString& title, const QString& fileName, QString& error);
    [[nodiscard]] bool SaveSystemFile(
        const QStringList& lines, const QString& title, const QString& fileName, QString& error);
    bool SaveFile(
        const QStringList& lines, const QString& title, const QString& fileName, DefinitionArea area, QString& error);
    // With "File Load Status To Logfile" on, logs "Loaded %d %s..." with the
    // entry titles in the Trace tab. Always true.
    bool LogLoaded(const QString& title, const QStringList& entryTitles) const;

    // Moves the progress's item bar to line `index` of `count`; nothing
    // without a progress.
    static void ReportLine(DefinitionLoadProgress* progress, qsizetype index, qsizetype count);

    // --- the reading loop of ParseLines -------------------------------------------
    // The lines a reading passes over besides the empty ones: every line
    // beginning with "#", or only the bare "#".
    enum class CommentLines { Any, Bare };
    // Reports each line to the progress (ReportLine) and hands every line
    // that is neither empty nor a comment to `take`, in order.
    template <class Take>
    static void ForEachContentLine(
        DefinitionLoadProgress* progress, const QStringList& lines, CommentLines comments, Take&& take)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            ReportLine(progress, i, lines.size());
            const QString& line = lines[i];
            const bool comment
                = comments == CommentLines::Any ? line.startsWith(QLatin1Char('#')) : line == QLatin1StringView("#");
            if (!line.isEmpty() && !comment)
                take(line);
        }
    }

    // --- the writing frame of SerializeAll -----------------------------------------
    // Replaces `lines` by the file: the header box naming `contents`, what
    // `write` puts at the running index it is handed, and the trailer with
    // `product`, cut to what was written.
    template <class Write>
    void WriteFileLines(QStringList& lines, const QString& contents, const QString& product, Write&& write) const
    {
        lines.clear();
        lines.resize(Info().preSize);
        qsizetype index = 0;
        WriteFileHeader(lines, index, contents);
        write(index);
        WriteFileTrailer(lines, index, product);
        lines.resize(index);
    }

    // --- reading field lines ----------------------------------------------------
    // The number a field line begins with (0 when none) and the text after
    // its first blank (empty when it has none).
    static int ReadField(const QString& line, QString& text);

    // --- writers --------------------------------------------------------------
    // Stores the text at the index (overwriting what is there, growing the
    // list when needed) and advances the index; only the text's FirstLine
    // (console/core/FirstLine.h) is stored.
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

protected:
    // The name of the kind's file (CDefinitionFiles); kinds whose file
    // depends on the area say so.
    virtual QString FileName() const;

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
    const KindInfo& m_info;
    DefinitionArea m_area;
    bool m_valid = false;
    QString m_product;
};

} // namespace tw::definitions
