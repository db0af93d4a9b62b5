#pragma once
// CDisplaysPage (template 742): the displays an alarm definition or a
// display filter may be applied to; an empty list means all displays. The
// Available list holds, built once when the page opens, the four built-in
// displays, the user's own custom displays (module "- Own - ") and those of
// each library mapping (module: the mapped user or library), each group
// sorted by title with case. The Selected list is what is stored.
//
// "Can be applied to All displays" empties the Selected list, so choosing it
// always stores none; with "Can be applied only to Selected displays" the
// lists, the title filter and the four buttons work (add the chosen
// display, add all shown, remove the chosen one, remove all; a double
// click adds or removes). The filter shows the titles that contain its
// text, trimmed and in any case ("*" shows all); it applies 250 ms after
// the last change of its text (timer 109). UI thread only.

#include "console/ui/CBaseJockWizardPage.h"

#include <QStringList>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace tw::customdisplay {
class CCusDspList;
}
namespace tw::definitions {
class CMappings;
}
namespace tw::ui {
class CColorListCtrl;
}

namespace tw::alarms {

class CAlarmDefinition;
class CFilterDefinition;

class CDisplaysPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 742;
    enum ControlId : int {
        IDC_AVAILABLE = 1000,
        IDC_REMOVE = 1006,
        IDC_ADD = 1008,
        IDC_ADD_ALL = 1009,
        IDC_SELECTED = 1010,
        IDC_REMOVE_ALL = 1011,
        IDC_AVAILABLE_LABEL = 1024,
        IDC_SELECTED_LABEL = 1025,
        IDC_ALL = 1045,
        IDC_SOME = 1046,
        IDC_FILTER_LABEL = 1377,
        IDC_FILTER = 1786,
    };
    static constexpr int kFilterTimer = 109;
    static constexpr int kFilterDelayMs = 250;
    static constexpr const char* kOwnModule = "- Own - ";

    // `displays` are the user's custom displays; both must outlive the page.
    CDisplaysPage(QWidget* parent, customdisplay::CCusDspList& displays, definitions::CMappings& mappings);

    bool Validate() override { return true; }

    // The definition's displays into the Selected list, sorted, and the
    // choice that fits them.
    void LoadAlarm(const CAlarmDefinition& alarm);
    void LoadFilter(const CFilterDefinition& filter);
    // The Selected list, in its order, becomes the definition's displays.
    void SaveAlarm(CAlarmDefinition& alarm) const;
    void SaveFilter(CFilterDefinition& filter) const;

    ui::CColorListCtrl* Available() const { return m_available; }
    ui::CColorListCtrl* Selected() const { return m_selected; }

    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    // Rebuilds the Available list from the rows kept at opening.
    void RebuildAvailable();

protected:
    void OnInitDialog() override;

private:
    void Load(const QStringList& displays);
    QStringList SelectedTitles() const;
    void SetSelected(const QStringList& titles);
    void AppendAvailable(const QString& module, const QString& title);
    void OnChoice();
    void UpdateControls();
    bool IsSomeDisplays() const;

    customdisplay::CCusDspList& m_displays;
    definitions::CMappings& m_mappings;
    QRadioButton* m_all;
    QRadioButton* m_some;
    QLabel* m_filterLabel;
    QLineEdit* m_filter;
    QLabel* m_selectedLabel;
    ui::CColorListCtrl* m_available;
    ui::CColorListCtrl* m_selected;
    QStandardItemModel* m_availableRows;
    QStandardItemModel* m_selectedRows;
    QPushButton* m_add;
    QPushButton* m_addAll;
    QPushButton* m_remove;
    QPushButton* m_removeAll;
    QTimer m_filterTimer;
    QString m_selectedText;
    QStringList m_allModules;
    QStringList m_allTitles;
};

} // namespace tw::alarms
