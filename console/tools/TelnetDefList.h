#pragma once
// CTelnetDefList: the telnet client definitions, kept in the definition file
// of kind 15 ("Telnet Clients.txt") in the user's area. Entries stay in
// insertion order; titles are compared exactly (case matters).
//
// File layout, per entry after the header ("%03d %s" texts, "%03d %u"
// numbers; a list gives one line per element under one code):
//   100 access control   101 address        102 appearance flags
//   103 backspace (0/1)  104 background     122 bold text colour
//   105 text colour      106 columns        107 comment
//   121 dialogue: "Is Encrypted", then each line's hex text
//   108 exit (0/1)       109 folder         110 hide logo (0/1)
//   123 sensitive (0/1)
//   111 font: thirteen unsigned numbers (height, width, escapement,
//       orientation, weight, italic, underline, strike-out, character set,
//       output, clip, quality, pitch and family) and the face name, which
//       may hold blanks (a height of -17 is written 4294967279)
//   112 password, in the marked, encrypted form of StoredSecret.h
//   113 port  114 protocol  115 rows  116 agent  117 terminal  118 title
//   119 address mode  120 user name
//   "#", "@C@", "#"
// then the trailer with the checksum. Reading skips empty lines, lines
// beginning with "#", lines without a blank and unknown codes; "@C@" ends an
// entry, which is dropped when it has no title. Dialogues and passwords
// stored plain read as they are and are saved encrypted.
//
// The key text of both secret forms is given at construction. UI thread
// only; no lock.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"
#include "console/tools/StoredSecret.h"
#include "console/tools/TelnetDef.h"

#include <vector>

namespace tw::definitions {
class DefinitionLoadProgress;
}

namespace tw::tools {

class TelnetDefEditor;

class CTelnetDefList final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "Telnet Clients";

    // Empty. `services` must outlive the list.
    explicit CTelnetDefList(
        definitions::CDefinitionServices& services, const QString& keyText = QLatin1StringView(kDefaultSecretKey));
    CTelnetDefList(const CTelnetDefList&) = delete;
    CTelnetDefList& operator=(const CTelnetDefList& other)
    {
        Copy(other);
        return *this;
    }

    // No range check: callers stay below GetCount.
    const CTelnetDef& GetAt(int index) const { return m_entries[std::size_t(index)]; }
    CTelnetDef& GetAt(int index) { return m_entries[std::size_t(index)]; }
    const CTelnetDef* Find(const QString& title) const;
    int GetFolders(QStringList& folders) const;
    // Appends a copy.
    bool Add(const CTelnetDef& definition);
    // Assigns to the first entry of that title; nothing without one.
    void Update(const QString& title, const CTelnetDef& definition);
    // Deletes the first entry of that title; true when one went.
    bool Remove(const QString& title);
    void RemoveAll() { m_entries.clear(); }
    // RemoveAll, then a copy of each of the other's entries; their count.
    int Copy(const CTelnetDefList& other);

    // The lines of the entries whose titles are in `titles`, in store order;
    // the trailer gets `contents`.
    void Serialize(const QStringList& titles, QStringList& lines, const QString& contents) const;
    void SerializeAll(QStringList& lines) const;
    // Replaces every entry by those of the lines. Always true.
    bool Parse(definitions::DefinitionLoadProgress* progress, const QStringList& lines);
    // Reads the user's file (a missing one is no entries) and parses it; on
    // a failed read the store stays as it was.
    bool Load(definitions::DefinitionLoadProgress* progress, QString& error);
    bool Write(const QStringList& lines, QString& error);
    bool Save(QString& error);

    // For copies that leave the user's library: in every sensitive entry,
    // each dialogue line beginning "#Reply" becomes "#Reply" padded to 16
    // characters and "******\r\n" (backslashes as plain characters), and the
    // password is emptied. Other entries and lines stay.
    void MaskSensitiveReplies();

    // The nine operations.
    bool HasChecksum() const override { return true; }
    bool TitleExists(const QString& title) const override { return Find(title) != nullptr; }
    int GetCount() const override { return int(m_entries.size()); }
    bool HasProductHeader() const override { return false; }
    void ResetEntries() override { }
    // Run the editor registered for kTelnetClients; without one they log
    // that and answer false.
    bool New() override;
    bool Edit(const QString& title) override;
    bool CheckAll(int) override { return true; }
    int GetTitles(QStringList& titles) const override;

private:
    int IndexOf(const QString& title) const;
    void WriteEntry(const CTelnetDef& definition, QStringList& lines, qsizetype& index) const;
    void ReadEntryLine(CTelnetDef& definition, const QString& line) const;
    TelnetDefEditor* Editor() const;

    QString m_keyText;
    std::vector<CTelnetDef> m_entries;
};

} // namespace tw::tools
