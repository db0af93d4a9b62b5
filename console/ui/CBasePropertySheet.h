#pragma once
// A tabbed dialog of CBasePropertyPage pages with OK and Cancel below them,
// which keeps its screen position under a name of its own.
//
// The position is the rectangle "Property Sheet <name>" in the settings
// store, in the store's rectangle form (the integer list "Property Sheet
// <name> Rect": left, right, top, bottom), saved 250 ms after the last move
// once a restore was done. It is restored when the sheet opens: to the
// stored left and top when left and right are both above 0 and the
// rectangle is not empty, else the sheet is centred over its owner. The
// size is never stored or restored, and the base dialog's geometry record
// is off. Not resizable unless a derived sheet says so. UI thread only.

#include "console/ui/CBaseDialog.h"

class QTabWidget;

namespace tw::ui {

class CBasePropertyPage;

class CBasePropertySheet : public CBaseDialog {
    Q_OBJECT

public:
    static constexpr int kPositionSaveMs = 250;

    // store keeps the position (the caller chooses local or central; null:
    // none kept) and must outlive the sheet. selectedPage is the page shown
    // first.
    CBasePropertySheet(const QString& caption, QWidget* parent, int selectedPage, SettingsStore* store);

    // Appends a page; the sheet owns it.
    void AddPage(CBasePropertyPage* page);
    int GetPageCount() const;
    CBasePropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    void SetActivePage(int index);
    QTabWidget* GetTabControl() const { return m_tabs; }

    void SetName(const QString& name) { m_strName = name; }
    // "Property Sheet <name>".
    QString PlacementKey() const;
    // Keeps the sheet where it opens: nothing restored, and so nothing saved.
    void DisablePlacementRestore() { m_bRestorePlacement = false; }
    // true restores, false saves (only after a restore).
    void RestoreSavePlacement(bool load);

protected:
    void OnInitDialog() override;
    void moveEvent(QMoveEvent* event) override;

private:
    SettingsStore* m_store;
    QTabWidget* m_tabs;
    QTimer m_placementTimer;
    int m_nSelectedPage;
    bool m_bRestorePlacement = true;
    bool m_bPlacementLoaded = false;
    QString m_strName;
};

} // namespace tw::ui
