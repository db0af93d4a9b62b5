#pragma once
// PlainInputFieldGrid: the input-field entry grid at its plainest. A page
// holds one row per field, in field order: the title in column 1 and the
// value in column 2, the value cell an edit cell, a password cell (the two
// password types, shown as "*"), a combo box or a fixed list of the field's
// list values (types "List" and "List (fixed)"), a push button captioned
// with the default value or "Press" ("Script button"; a wizard navigation
// button gets no row), or a disabled text ("- none -"). A hidden field
// shows no title and an empty cell and keeps its value. The first value is
// the current value for "Password (input)" and "Text (mask)", else the
// default value (a "List" without one takes its first entry; a "Text" one
// that begins "~F" names a font and starts empty; a "Checkbox" starts with
// the number its default holds, 0 when it holds none).
//
// Checking honours "Must fill" only, on every type but "Checkbox": an empty
// enabled value makes its cell current and shows "A value is required for
// this field." under the field's title. No type is checked, there are no
// optional ticks, no field depends on another, and both read forms are the
// cell texts. UI thread only.

#include "console/ui/grid/CInputFieldGrid.h"

namespace tw {
class MessageBoxPresenter;
}

namespace tw::grid {

class PlainInputFieldGrid final : public CInputFieldGrid {
public:
    static constexpr int kTitleColumn = 1;
    static constexpr int kValueColumn = 2;

    // `boxes` shows the check failures; it must outlive the object.
    explicit PlainInputFieldGrid(MessageBoxPresenter& boxes)
        : m_boxes(boxes)
    {
    }

    void Build(CDerivedGridWnd& grid, const std::vector<scripts::CInputField>& fields) override;
    void SetValues(CDerivedGridWnd& grid, const QStringList& codes, const QStringList& values) override;
    void SetOptions(CDerivedGridWnd&, const QStringList&, const QStringList&) override { }
    void BestFitColumns(CDerivedGridWnd& grid) override;
    void UpdateAll(const QList<CDerivedGridWnd*>&) override { }
    bool ValidateEntries(CDerivedGridWnd& grid) override;
    void GetEnteredValues(const CDerivedGridWnd& grid, QStringList& codes, QStringList& titles, QStringList& values,
        bool forScripts) const override;
    void GetOptFields(const CDerivedGridWnd&, QStringList& codes, QStringList& values) const override
    {
        codes.clear();
        values.clear();
    }
    void GetPageValues(const CDerivedGridWnd& grid, QStringList& codes, QStringList& values) const override;
    void OnButtonCell(const QList<CDerivedGridWnd*>&, const CGridCellNotice&) override { }
    void OnFieldChanged(const QList<CDerivedGridWnd*>&, const CGridCellNotice&) override { }
    void SetChoices(CDerivedGridWnd& grid, const QString& code, const QString& text, bool append) override;
    void EnableField(const QString& code, const QList<CDerivedGridWnd*>& grids, bool enable) override;
    QString ScriptCellCode(const CDerivedGridWnd& grid, int row, int column) const override;

private:
    MessageBoxPresenter& m_boxes;
};

} // namespace tw::grid
