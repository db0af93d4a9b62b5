#pragma once
// The single-select dialog (template 877, "Select"): one list of entries
// and a filter above it that applies 250 ms after the last change of its
// text, run by the event loop; after the first filter pass the caption
// reads " <listed>/<all>". OK is enabled exactly when one entry is
// selected, and hands it back.
//
// Per title, the settings store keeps the filter text when OK was pressed
// ("CSingleSelect %08X Stg", %08X the title key of the title as given,
// restored when the dialog opens) and "CSingleSelect %08X On", written as
// the filter's visibility and never read; the local store keeps the window
// geometry. Cancel stores nothing. The placement rectangle is taken and
// ignored: the dialog opens where its saved geometry puts it. Modal.
// UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QRect>
#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw::ui {

class CColorListCtrl;
class EntriesFilterProxy;
class EntriesModel;

class CSingleSelect : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 877, IDC_LIST = 1061, IDC_SELECT_LABEL = 1074, IDC_FILTER = 1148 };
    static constexpr int kFilterTimerMs = 250;

    // The entries text is split at every "\n", empty pieces kept. localStore
    // keeps the geometry (see CBaseDialog), settings the filter keys; both
    // must outlive the dialog (null: nothing kept).
    CSingleSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
        const QRect& place, const QString& entries, const QString& selection);

    // The entry selected at the start; after OK, the entry picked.
    const QString& GetSelection() const { return m_strSelection; }
    QString KeyOn() const { return m_strKeyOn; }
    QString KeyFilter() const { return m_strKeyFilter; }

    // Closes with OK only when exactly one entry is selected.
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void OnFilterTimer();
    void UpdateOk();

    QLineEdit* m_editFilter;
    CColorListCtrl* m_list;
    QPushButton* m_btnOK;
    EntriesModel* m_entries;
    EntriesFilterProxy* m_filtered;
    QTimer m_filterTimer;
    SettingsStore* m_settings;
    bool m_bInitialised = false;
    QString m_strKeyOn;
    QString m_strKeyFilter;
    QString m_strTitle;
    QStringList m_astrEntries;
    QString m_strSelection;
};

} // namespace tw::ui
