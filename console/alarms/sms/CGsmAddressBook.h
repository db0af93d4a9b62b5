#pragma once
// CGsmAddressBook: names and their telephone numbers for text messages, the
// definition file of kind 35 ("GSM Address Book.txt") in the system-wide
// area, shared by every user. A number field holds one number or several
// separated by ";".
//
// The file: the definition-file header (contents "GSM Address Book"), then
// per entry "100 <name>", "101 <number field>" and "-@-", then the trailer
// with the product text "GSM Address Book" and the checksum. Reading takes a
// pair when its "-@-" line comes (also with an empty name or number) and
// drops a last pair without one; other field codes and lines without a
// blank are skipped.
//
// Load (CDefinitionList): a missing file is an empty book; any other read
// failure keeps the entries and gives the error text. Save gives the write's
// error text.
//
// The console's book is owned by its SMS service; dialogs load books of
// their own. Lookups may run on any thread while the user-interface thread
// reloads: one mutex guards the entries.

#include "console/definitions/DefinitionFiles.h"
#include "console/definitions/DefinitionList.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace tw::alarms {

class CGsmAddressBook final : public definitions::CDefinitionList {
public:
    static constexpr const char* kContents = "GSM Address Book";
    static constexpr definitions::KindInfo kKind { definitions::kGsmAddressBook, kContents,
        definitions::KindArea::System, "-@-", definitions::TitleMatch::Exact, definitions::FolderOrder::Store, true,
        true, 0, nullptr };
    static constexpr int kNameCode = 100;
    static constexpr int kNumberCode = 101;

    // Empty. `services` must outlive the book.
    explicit CGsmAddressBook(definitions::CDefinitionServices& services);

    // The number field of the first entry named `text` (case-sensitively,
    // else ignoring case); the text itself when no name matches.
    QString Lookup(const QString& text) const;
    void Add(const QString& name, const QString& numbers);
    void GetAll(QStringList& names, QStringList& numbers) const;
    void GetNames(QStringList& names) const;
    void Clear();

    int GetCount() const override;
    int GetTitles(QStringList& titles) const override;
    bool ParseLines(definitions::DefinitionLoadProgress* progress, const QStringList& lines) override;
    void SerializeAll(QStringList& lines) const override;
    void DescribeEntries(QList<definitions::EntryFacts>& facts) const override;

private:
    mutable std::mutex m_mutex;
    QStringList m_names;
    QStringList m_numbers;
};

} // namespace tw::alarms
