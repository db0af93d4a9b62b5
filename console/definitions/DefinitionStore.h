#pragma once
// CDefinitionStore: the store of a kind whose entries are records kept in
// insertion order and found by title, compared as the kind's row says
// (KindInfo.h). One file holds them: after the header, per entry the
// record's field lines (WriteEntry) and "#", the kind's end-of-entry
// marker, "#", then the trailer.
//
// Reading (ParseLines) starts each entry from a default record, skips empty
// lines, lines beginning with "#" and lines without a blank, hands every
// other line's code and value (CDefinitionList::ReadField) to ReadEntryLine,
// and at the end-of-entry marker completes the record (Complete) and adds
// it when its title is not empty. Lines after the last marker form no entry.
//
// The field lines come from the record's field table (FieldTable.h): the
// hooks WriteEntry and ReadEntryLine run it. A kind whose lines are not
// "code value" overrides the two hooks instead.
//
// A record type gives GetTitle, GetFolder, Reset and copies; the store's
// AccessOf names its access lines. UI thread only; no lock.

#include "console/definitions/DefinitionList.h"
#include "console/definitions/DefinitionLoadProgress.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/FieldTable.h"
#include "console/definitions/RecordEditor.h"
#include "console/definitions/SortUnique.h"

#include <utility>
#include <vector>

namespace tw::definitions {

template <class Record> class CDefinitionStore : public CDefinitionList {
public:
    // Empty. `services` must outlive the store; `info` is the kind's row and
    // `fields` the record's field table (empty for kinds with their own hooks).
    CDefinitionStore(CDefinitionServices& services, const KindInfo& info, FieldTable<Record> fields)
        : CDefinitionList(services, info)
        , m_fields(std::move(fields))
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
        if (Info().folders == FolderOrder::SortedUnique)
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
        WriteFileLines(lines, Contents(), contents, [&](qsizetype& index) {
            const QString marker = QLatin1StringView(Info().endMarker);
            for (const Record& entry : m_entries) {
                if (!titles.contains(entry.GetTitle()))
                    continue;
                WriteEntry(entry, lines, index);
                WriteSeparator(lines, index);
                WriteRawLine(marker, lines, index);
                WriteSeparator(lines, index);
            }
        });
    }
    void SerializeAll(QStringList& lines) const override
    {
        QStringList titles;
        GetTitles(titles);
        Serialize(titles, lines, Contents());
    }
    // Replaces every entry by those of the lines; `progress` may be null.
    // Always true.
    bool ParseLines(DefinitionLoadProgress* progress, const QStringList& lines) override
    {
        RemoveAll();
        Record working;
        QStringList titlesRead;
        const QLatin1StringView marker(Info().endMarker);
        ForEachContentLine(progress, lines, CommentLines::Any, [&](const QString& line) {
            if (line == marker) {
                if (!working.GetTitle().isEmpty()) {
                    titlesRead.append(working.GetTitle());
                    Complete(working);
                    Add(working);
                }
                working.Reset();
                return;
            }
            if (!line.contains(QLatin1Char(' ')))
                return;
            QString value;
            const int code = ReadField(line, value);
            ReadEntryLine(working, code, value);
        });
        LogLoaded(Contents(), titlesRead);
        return true;
    }
    void DescribeEntries(QList<EntryFacts>& facts) const override
    {
        facts.clear();
        for (const Record& entry : m_entries)
            facts.append({ entry.GetTitle(), entry.GetFolder(), AccessOf(entry) });
    }

    int GetCount() const override { return int(m_entries.size()); }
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
    int GetTitles(QStringList& titles) const override
    {
        titles.clear();
        for (const Record& entry : m_entries)
            titles.append(entry.GetTitle());
        return int(titles.size());
    }

protected:
    // The entry's field lines, without the closing lines: the field table's.
    virtual void WriteEntry(const Record& record, QStringList& lines, qsizetype& index) const
    {
        m_fields.Write(record, lines, index);
    }
    // One field line read into the working record: the field table's row of
    // the code; unknown codes do nothing.
    virtual void ReadEntryLine(Record& record, int code, const QString& value) const
    {
        m_fields.Read(record, code, value);
    }
    // A titled record read whole, before it is added.
    virtual void Complete(Record&) const { }
    // The record New opens the editor on.
    virtual void PrepareNew(Record&) const { }
    // The entry's access lines, as DescribeEntries lists them.
    virtual QStringList AccessOf(const Record&) const { return {}; }

    std::vector<Record>& Entries() { return m_entries; }

private:
    int IndexOf(const QString& title) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (SameTitle(Info(), m_entries[i].GetTitle(), title))
                return int(i);
        return -1;
    }
    RecordEditor<Record>* Editor() const
    {
        return GetServices().template EditorOrLog<RecordEditor<Record>>(Info().kind, Contents(), Info().editorName);
    }
    bool RunEditor(RecordEditor<Record>& editor, Record& record, bool isNew) const
    {
        QStringList titles;
        QStringList folders;
        GetTitles(titles);
        GetFolders(folders);
        return editor.Run(record, isNew, titles, folders);
    }

    FieldTable<Record> m_fields;
    std::vector<Record> m_entries;
};

} // namespace tw::definitions
