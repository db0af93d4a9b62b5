#pragma once
// CInputFieldGrid: what a window that asks for input-field values (the
// "Parameters" dialog of a custom display) does with its entry grids, one
// CDerivedGridWnd per page of fields: build a page from its fields, put
// values in, read them back in the form the settings keep and the form the
// scripts get, check them, and answer the grid's cell notifications. One
// object serves every page grid of its window; the pages travel as a list.
// UI thread only.

#include "console/ui/grid/CGridCellNotice.h"

#include "console/scripts/InputField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tw::grid {

class CDerivedGridWnd;

class CInputFieldGrid {
public:
    virtual ~CInputFieldGrid() = default;

    // The rows of the fields, in field order, replacing what the grid held.
    virtual void Build(CDerivedGridWnd& grid, const std::vector<scripts::CInputField>& fields) = 0;
    // Puts each value into the value cell of the field with that code; codes
    // no cell has are ignored, and a later pair wins over an earlier one.
    virtual void SetValues(CDerivedGridWnd& grid, const QStringList& codes, const QStringList& values) = 0;
    // Ticks the optional fields of those codes with those values.
    virtual void SetOptions(CDerivedGridWnd& grid, const QStringList& codes, const QStringList& values) = 0;
    virtual void BestFitColumns(CDerivedGridWnd& grid) = 0;
    // Brings the fields that depend on other fields up to date, in all pages.
    virtual void UpdateAll(const QList<CDerivedGridWnd*>& grids) = 0;
    // Checks the page's entries; the first failure is shown to the user and
    // answers false.
    virtual bool ValidateEntries(CDerivedGridWnd& grid) = 0;
    // Code, title and value of every field of the page that takes a value;
    // `forScripts` gives the values as the scripts get them.
    virtual void GetEnteredValues(const CDerivedGridWnd& grid, QStringList& codes, QStringList& titles,
        QStringList& values, bool forScripts) const = 0;
    // Codes and values of the optional fields that are ticked.
    virtual void GetOptFields(const CDerivedGridWnd& grid, QStringList& codes, QStringList& values) const = 0;
    // Codes and current values of the page's fields for a script.
    virtual void GetPageValues(const CDerivedGridWnd& grid, QStringList& codes, QStringList& values) const = 0;
    // A cell's button was pressed, a field's value changed (the grid's
    // GridButton and GridField notices).
    virtual void OnButtonCell(const QList<CDerivedGridWnd*>& grids, const CGridCellNotice& notice) = 0;
    virtual void OnFieldChanged(const QList<CDerivedGridWnd*>& grids, const CGridCellNotice& notice) = 0;
    // Replaces the choices of the field's first value cell by `text` (lines
    // separated by newlines), or adds a newline and `text` to them.
    virtual void SetChoices(CDerivedGridWnd& grid, const QString& code, const QString& text, bool append) = 0;
    // Enables or disables the title and value cells of the field in the
    // pages that hold it.
    virtual void EnableField(const QString& code, const QList<CDerivedGridWnd*>& grids, bool enable) = 0;
    // The code of the field whose script-button, check-box or combo-box value
    // cell that is; empty for every other cell.
    virtual QString ScriptCellCode(const CDerivedGridWnd& grid, int row, int column) const = 0;
};

} // namespace tw::grid
