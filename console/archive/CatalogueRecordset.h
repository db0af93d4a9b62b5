#pragma once
// What the catalogue recordsets share: a catalogue function run on a
// statement of the caller's open connection and its rows read in fetch
// order, columns bound by number. The connection must outlive the object;
// one thread at a time.

#include "base/Result.h"
#include "platform/odbc/CatalogueRowReader.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/Statement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace tw::archive {

// A name argument of a catalogue call: absent, or the text in UTF-8.
std::optional<std::string> catalogueName(const std::optional<QString>& name);

// ODBC 3 date, time and timestamp codes (91 to 93) as the ODBC 2 codes 9 to 11.
int odbc2Type(long sqlType);

// Appends the texts of columns 1, 2, ... of the row to the lists in order.
void appendTexts(odbc::CatalogueRowReader& row, std::initializer_list<QStringList*> lists);

class CatalogueRecordset {
public:
    explicit CatalogueRecordset(odbc::OdbcConnection& database)
        : m_database(database)
    {
    }
    CatalogueRecordset(const CatalogueRecordset&) = delete;
    CatalogueRecordset& operator=(const CatalogueRecordset&) = delete;

    bool IsOpen() const { return m_statement != nullptr; }
    void Close() { m_statement.reset(); }

protected:
    // Runs `call` on a new statement when the driver offers `function` (0:
    // no check). False, and closed, when it does not; a failed call closes
    // the recordset and returns its diagnostics.
    Result<bool> openCatalogue(unsigned short function, const std::function<Status(odbc::Statement&)>& call);
    // Fetches every remaining row and hands it to `readRow`.
    Status loadRows(const std::function<void(odbc::CatalogueRowReader&)>& readRow);
    // Clears `lists` and fills them with the texts of columns 1, 2, ... of every row.
    Status loadTexts(std::initializer_list<QStringList*> lists);
    // `opened`, and after a successful open the lists loaded (loadTexts).
    Result<bool> loadTextsWhenOpened(Result<bool> opened, std::initializer_list<QStringList*> lists);

    odbc::OdbcConnection& m_database;

private:
    std::unique_ptr<odbc::Statement> m_statement;
};

} // namespace tw::archive
