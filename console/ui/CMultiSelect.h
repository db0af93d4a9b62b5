#pragma once
// The multi-select dialog (template 539, "Select"): the entries available
// and the entries selected side by side, buttons that move the selected or
// all entries from one list to the other (each target list is rebuilt
// sorted, case counting, without duplicates), and a filter panel that can
// be shown or hidden. The filter applies to the Available list 250 ms after
// the last change of its text, run by the event loop.
//
// Per title, the settings store keeps the filter text and whether the
// panel was shown when OK was pressed ("CMultiSelect %08X Stg" and
// "CMultiSelect %08X On", %08X the title key of the title as given), and
// the local store the window geometry. Cancel stores nothing. A placement
// rectangle puts the dialog just below it, inside the work area. Modal.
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

class CMultiSelect : public CBaseDialog {
    Q_OBJECT

public:
    enum {
        IDD = 539,
        IDC_REMOVE = 1006,
        IDC_REMOVE_ALL = 1007,
        IDC_ADD = 1008,
        IDC_FILTER_PANEL = 1009,
        IDC_AVAILABLE = 1061,
        IDC_SELECTED = 1062,
        IDC_SELECT_LABEL = 1074,
        IDC_ADD_ALL = 1057,
        IDC_FILTER = 1148,
    };
    static constexpr int kFilterTimerMs = 250;

    // The texts are split at every "\n", empty pieces kept. localStore
    // keeps the geometry (see CBaseDialog), settings the filter keys; both
    // must outlive the dialog (null: nothing kept).
    CMultiSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
        const QRect& place, const QString& available, const QString& selected);
    CMultiSelect(QWidget* parent, SettingsStore* localStore, SettingsStore* settings, const QString& title,
        const QStringList& available, const QStringList& selected);

    // The entries selected at the start; after OK, the Selected list.
    const QStringList& GetSelected() const { return m_astrSelected; }
    QString KeyOn() const { return m_strKeyOn; }
    QString KeyFilter() const { return m_strKeyFilter; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void Build(const QString& title);
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnFilterPanel();
    void OnFilterTimer();
    void UpdateButtons();
    void PlaceBelow();

    QLineEdit* m_editFilter;
    QLabel* m_labelFilter;
    CColorListCtrl* m_listAvailable;
    CColorListCtrl* m_listSelected;
    QPushButton* m_btnFilter;
    QPushButton* m_btnRemove;
    QPushButton* m_btnRemoveAll;
    QPushButton* m_btnAdd;
    QPushButton* m_btnAddAll;
    EntriesModel* m_available;
    EntriesFilterProxy* m_filtered;
    EntriesModel* m_selected;
    QTimer m_filterTimer;
    SettingsStore* m_settings;
    QRect m_rcPlace;
    QString m_strKeyOn;
    QString m_strKeyFilter;
    QString m_strTitle;
    QStringList m_astrAvailable;
    QStringList m_astrSelected;
};

} // namespace tw::ui
