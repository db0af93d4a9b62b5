#pragma once
// CAddDefinitionsFor<Store>: the Add dialog of one kind, answering the
// hooks of CAddDefinitionsDlg from its parsed list (a store of the kind,
// held by value and built with the arguments given) and a row of data:
//   number       the dialog's own number, 0 to 17 (its geometry key)
//   title        the kind in "Add %s"
//   keepOption   whether the third conflict mode may be chosen
//   comment      the text of the entry at an index in the comment column
//   afterParse   what the parsed list does after parsing (may be null)
// Titles are the store's; RemoveEntry is its Remove and EditEntry its Edit.
// The kinds whose rows exist are named in AddDefinitionsKinds.h.

#include "console/definitions/ui/CAddDefinitionsDlg.h"

#include <utility>

namespace tw::definitions {

template <class Store> struct AddKindRow {
    int number;
    const char* title;
    bool keepOption;
    QString (*comment)(const Store& store, int index);
    void (*afterParse)(Store& store);
};

template <class Store> class CAddDefinitionsFor final : public CAddDefinitionsDlg {
public:
    // `row` must outlive the dialog.
    template <class... StoreArgs>
    CAddDefinitionsFor(const AddKindRow<Store>& row, QWidget* parent, const QStringList& lines,
        SettingsStore* geometryStore, StoreArgs&&... storeArgs)
        : CAddDefinitionsDlg(parent, lines, geometryStore)
        , m_row(row)
        , m_parsed(std::forward<StoreArgs>(storeArgs)...)
    {
        SetKeepOptionAllowed(row.keepOption);
    }

    // The entries left after Add.
    Store& GetParsedList() { return m_parsed; }

protected:
    void RemoveEntry(const QString& title) override { m_parsed.Remove(title); }
    void ListEntries(QStringList& titles, QStringList& comments, QStringList&) const override
    {
        m_parsed.GetTitles(titles);
        for (int i = 0; i < titles.size(); ++i)
            comments.append(m_row.comment(m_parsed, i));
    }
    std::optional<QString> GetCommentColumn() const override { return std::nullopt; }
    int GetKindNumber() const override { return m_row.number; }
    std::optional<QString> GetExtraColumn() const override { return std::nullopt; }
    QString GetKindTitle() const override { return QString::fromLatin1(m_row.title); }
    void ParseLines(const QStringList& lines) override
    {
        m_parsed.ParseLines(nullptr, lines);
        if (m_row.afterParse)
            m_row.afterParse(m_parsed);
    }
    bool EditEntry(const QString& title) override { return m_parsed.Edit(title); }

private:
    const AddKindRow<Store>& m_row;
    Store m_parsed;
};

} // namespace tw::definitions
