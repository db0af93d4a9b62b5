/*
 * Shared base of the catalogue lists: openCatalogue runs a catalogue call and keeps its statement,
 * and the load functions read the rows from it into the caller's lists.
 */
#include "console/archive/CatalogueRecordset.h"

namespace tw::archive {

std::optional<std::string> catalogueName(const std::optional<QString>& name)
{
    // An absent name stays absent, while an empty one is passed on as an empty string; the two
    // stay distinct.
    return name ? std::optional<std::string>(name->toStdString()) : std::nullopt;
}

int odbc2Type(long sqlType)
{
    // Maps 91, 92 and 93 to 9, 10 and 11; other codes pass through unchanged.
    return sqlType >= 91 && sqlType <= 93 ? static_cast<int>(sqlType - 82) : static_cast<int>(sqlType);
}

void appendTexts(odbc::CatalogueRowReader& row, std::initializer_list<QStringList*> lists)
{
    SQLUSMALLINT column = 1;
    for (QStringList* list : lists) {
        list->append(QString::fromStdString(row.text(column++)));
    }
}

Result<bool> CatalogueRecordset::openCatalogue(
    unsigned short function, const std::function<Status(odbc::Statement&)>& call)
{
    // The earlier result is dropped first, so after a failed or refused open there is none left to
    // load.
    Close();
    if (!m_database.isOpen() || (function != 0 && !m_database.supportsFunction(function))) {
        return false;
    }
    auto statement = std::make_unique<odbc::Statement>(m_database);
    if (!statement->handle()) {
        return false;
    }
    if (Status status = call(*statement); !status) {
        return status;
    }
    // Kept only once the call has succeeded; until then the local pointer frees the statement on
    // each early return.
    m_statement = std::move(statement);
    return true;
}

Status CatalogueRecordset::loadRows(const std::function<void(odbc::CatalogueRowReader&)>& readRow)
{
    if (!m_statement) {
        return Status::ok();
    }
    return odbc::forEachCatalogueRow(*m_statement, readRow);
}

Status CatalogueRecordset::loadTexts(std::initializer_list<QStringList*> lists)
{
    for (QStringList* list : lists) {
        list->clear();
    }
    return loadRows([&lists](odbc::CatalogueRowReader& row) { appendTexts(row, lists); });
}

Result<bool> CatalogueRecordset::loadTextsWhenOpened(Result<bool> opened, std::initializer_list<QStringList*> lists)
{
    // Both an error and a plain false return before loadTexts clears anything, so the old lists
    // survive.
    if (!opened || !*opened) {
        return opened;
    }
    if (Status loaded = loadTexts(lists); !loaded) {
        return loaded;
    }
    return true;
}

} // namespace tw::archive
