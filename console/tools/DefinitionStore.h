#pragma once
// CDefinitionStore: the shape the telnet, remote-desktop and DOS-command
// stores share. Entries are records kept in insertion order and found by
// title, compared exactly (case matters). One file in the user's area holds
// them: after the header, per entry the kind's field lines (WriteEntry) and
// "#", "@C@", "#", then the trailer with the checksum.
//
// Reading (Parse) starts each entry from a default record, skips empty
// lines, lines beginning with "#" and lines without a blank, hands every
// other line's code and value (CDefinitionList::ReadField) to ReadEntryLine,
// and at "@C@" completes the record (Complete) and adds it when its title is
// not empty. Lines after the last "@C@" form no entry.
//
// A record type gives GetTitle, GetFolder and Reset. UI thread only; no lock.

#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/DefinitionServices.h"
#include "console/tools/RecordEditor.h"
#include "console/tools/SortUnique.h"

#include <cstdint>
#include <vector>

namespace tw::tools {

template <class Record> class CDefinitionStore : public definitions::CDefinitionList {
public:
    // How GetFolders lists the folders: in store order, or sorted (case
    // sensitive) without repeats.
    enum class FolderOrder { Store, SortedUnique };

    // Empty. `services` must outlive the store; `contents` names the kind,
    // `editorName` its editor in the log line when none is registered.
    CDefinitionStore(definitions::CDefinitionServices& services, std::uint32_t kind, const char* contents,
        const char* editorName, qsizetype preSize, FolderOrder folderOrder)
        : CDefinitionList(services)
        , m_kind(kind)
        , m_contents(QLatin1StringView(contents))
        , m_editorName(editorName)
        , m_preSize(preSize)
        , m_folderOrder(folderOrder)
    {
    }
    CDefinitionStore(const CDefinitionStore&) = delete;
    CDefinitionStore& operator=(const CDefinitionStore&) = delete;

    // No range check: callers stay below GetCount.
    const Record& GetAt(int index) const { return m_entries[std::size_t(index)]; }
    Record& GetAt(int index) { return m_entries[std::size_t(index)]; }
    // The first entry of that title, or null.
    const Record* Find(const QString& title) const
    {
        const int index = IndexOf(title);
        return index < 0 ? nullptr : &m_entries[std::size_t(index)];
    }
    bool Exists(const QString& title) const { return IndexOf(title) >= 0; }
    int GetFolders(QStringList& folders) const
    {
        folders.clear();
        for (const Record& entry : m_entries)
            folders.append(entry.GetFolder());
        if (m_folderOrder == FolderOrder::SortedUnique)
            SortUnique(folders);
        return int(folders.size());
    }
    // Appends a copy. Always true.
    bool Add(const Record& record)
    {
        m_entries.push_back(record);
        return true;
    }
    // Copies the record into the first entry of that title; nothing without one.
    void Update(const QString& title, const Record& record)
    {
        const int index = IndexOf(title);
        if (index >= 0)
            m_entries[std::size_t(index)] = record;
    }
    // Deletes the first entry of that title; true when one went.
    bool Remove(const QString& title)
    {
        const int index = IndexOf(title);
        if (index < 0)
            return false;
        m_entries.erase(m_entries.begin() + index);
        return true;
    }
    void RemoveAll() { m_entries.clear(); }
    // RemoveAll, then a copy of each of the other's entries; their count.
    int Copy(const CDefinitionStore& other)
    {
        if (&other != this)
            m_entries = other.m_entries;
        return other.GetCount();
    }

    // The lines of the entries whose titles are in `titles`, in store order;
    // the header names the kind's contents, the trailer gets `contents`.
    void Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const
    {
        lines.clear();
        lines.resize(m_preSize);
        qsizetype index = 0;
        WriteFileHeader(lines, index, m_contents);
        for (const Record& entry : m_entries) {
            if (!titles.contains(entry.GetTitle()))
                continue;
            WriteEntry(entry, lines, index);
            WriteSeparator(lines, index);
            WriteRawLine(QStringLiteral("@C@"), lines, index);
            WriteSeparator(lines, index);
        }
        WriteFileTrailer(lines, index, contents);
        lines.resize(index);
    }
    void SerializeAll(QStringList& lines) const
    {
        QStringList titles;
        GetTitles(titles);
        Serialize(titles, lines, m_contents);
    }
    // Replaces every entry by those of the lines; `progress` may be null.
    // Always true.
    bool Parse(definitions::DefinitionLoadProgress* progress, const QStringList& lines)
    {
        RemoveAll();
        Record working;
        QStringList titlesRead;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (progress)
                progress->SetItemPercent(i, lines.size());
            const QString& line = lines[i];
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line == QLatin1StringView("@C@")) {
                if (!working.GetTitle().isEmpty()) {
                    titlesRead.append(working.GetTitle());
                    Complete(working);
                    Add(working);
                }
                working.Reset();
                continue;
            }
            if (!line.contains(QLatin1Char(' ')))
                continue;
            QString value;
            const int code = ReadField(line, value);
            ReadEntryLine(working, code, value);
        }
        LogLoaded(m_contents, titlesRead);
        return true;
    }
    // Reads the user's file (a missing one is no entries) and parses it; a
    // failed read leaves the store as it was.
    bool Load(definitions::DefinitionLoadProgress* progress, QString& error)
    {
        QStringList lines;
        if (!LoadUserFile(lines, m_contents, FileName(), error))
            return false;
        return Parse(progress, lines);
    }
    bool Write(const QStringList& lines, QString& error) { return SaveUserFile(lines, m_contents, FileName(), error); }
    bool Save(QString& error)
    {
        QStringList lines;
        SerializeAll(lines);
        return Write(lines, error);
    }

    // The nine operations.
    bool HasChecksum() const override { return true; }
    bool TitleExists(const QString& title) const override { return Exists(title); }
    int GetCount() const override { return int(m_entries.size()); }
    bool HasProductHeader() const override { return false; }
    void ResetEntries() override { }
    // Run the editor registered for the kind; without one they log that and
    // answer false.
    bool New() override
    {
        RecordEditor<Record>* editor = Editor();
        if (!editor)
            return false;
        Record record;
        PrepareNew(record);
        if (!RunEditor(*editor, record, true))
            return false;
        return Add(record);
    }
    bool Edit(const QString& title) override
    {
        const Record* stored = Find(title);
        RecordEditor<Record>* editor = stored ? Editor() : nullptr;
        if (!editor)
            return false;
        Record record = *stored;
        if (!RunEditor(*editor, record, false))
            return false;
        Update(title, record);
        return true;
    }
    bool CheckAll(int) override { return true; }
    int GetTitles(QStringList& titles) const override
    {
        titles.clear();
        for (const Record& entry : m_entries)
            titles.append(entry.GetTitle());
        return int(titles.size());
    }

protected:
    // The entry's field lines, without the closing lines.
    virtual void WriteEntry(const Record& record, QStringList& lines, qsizetype& index) const = 0;
    // One field line read into the working record; unknown codes do nothing.
    virtual void ReadEntryLine(Record& record, int code, const QString& value) const = 0;
    // A titled record read whole, before it is added.
    virtual void Complete(Record&) const { }
    // The record New opens the editor on.
    virtual void PrepareNew(Record&) const { }

    std::vector<Record>& Entries() { return m_entries; }
    const QString& Contents() const { return m_contents; }

private:
    int IndexOf(const QString& title) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].GetTitle() == title)
                return int(i);
        return -1;
    }
    QString FileName() const { return GetServices().Files().GetFileName(m_kind); }
    RecordEditor<Record>* Editor() const
    {
        return GetServices().template EditorOrLog<RecordEditor<Record>>(m_kind, m_contents, m_editorName);
    }
    bool RunEditor(RecordEditor<Record>& editor, Record& record, bool isNew) const
    {
        QStringList titles;
        QStringList folders;
        GetTitles(titles);
        GetFolders(folders);
        return editor.Run(record, isNew, titles, folders);
    }

    std::uint32_t m_kind;
    QString m_contents;
    const char* m_editorName;
    qsizetype m_preSize;
    FolderOrder m_folderOrder;
    std::vector<Record> m_entries;
};

} // namespace tw::tools
