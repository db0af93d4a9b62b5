#pragma once
// CDspSelServers: the "Agents" dialog (template 188) in which the user picks
// the agents, and the agent groups, that a display, task or tool works on:
// the available entries on the left, the chosen ones on the right, the
// arrow buttons between them, a regular-expression filter for the left
// list (case-insensitive, over the names in lower case), copy and paste of
// the chosen names as lines, dragging them out as text, dropped lines,
// type-ahead in both lists and each entry's details in its tip.
//
// OK stores the chosen names, in the right list's order, as the default
// agents of the caller's kind and title ("Default Servers %08X %08X", with
// the flag of "&Save as the default for this display", also for kind -1),
// the filter's state and text and the lists' sort columns (the same two
// keys for every kind). Cancel writes nothing. Kind 5 offers the disabled
// agents that may be pinged. "&Define" (the agent definitions) is not part
// of this build and stays disabled. UI thread only.

#include "console/display/AgentSelection.h"
#include "console/ui/CBaseJockDialog.h"

#include <QIcon>
#include <QList>
#include <QTimer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace tw::connections {
class CAgentDefinitions;
}
namespace tw::settings {
class CSettingsStore;
}
namespace tw::tools {
class CDropLinesTarget;
class CDroppedLines;
} // namespace tw::tools
namespace tw::ui {
class CColorListCtrl;
class CMyXTButton;
} // namespace tw::ui

namespace tw::display {

class SelEntriesModel;

class CDspSelServers final : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 188;
    enum Control : int {
        IDC_SAVE_DEFAULT = 1067,
        IDC_FILTER = 1148,
        IDC_FILTER_LABEL = 1074,
        IDC_AVAILABLE = 1061,
        IDC_SELECTED = 1062,
        IDC_DEFINE = 1066,
        IDC_ADD = 1008,
        IDC_ADD_ALL = 1057,
        IDC_REMOVE = 1006,
        IDC_REMOVE_ALL = 1007,
        IDC_SHOW_FILTER = 1009,
        IDC_SEPARATOR = 1024,
    };
    static constexpr int ID_EDIT_COPY = 57634;
    static constexpr int ID_EDIT_PASTE = 57637;
    static constexpr int kFilterTimer = 100;
    static constexpr int kLeftTypeAheadTimer = 101;
    static constexpr int kRightTypeAheadTimer = 102;

    // `kind` forms the keys (-1: the caller keeps no default); the title's
    // checksum (TitleKey) too. Everything must outlive the dialog.
    CDspSelServers(QWidget* parent, const connections::CAgentDefinitions& agents, settings::CSettingsStore& settings,
        std::int32_t kind, const QString& title, const QStringList& names, bool keepGroups);
    // The same with checksum 0 and groups replaced by their agents.
    CDspSelServers(QWidget* parent, const connections::CAgentDefinitions& agents, settings::CSettingsStore& settings,
        std::int32_t kind, const QStringList& names);
    ~CDspSelServers() override;

    // After OK: the right list's names in their order.
    const QStringList& GetSelection() const { return m_arrSelected; }
    const SelServersKeys& GetKeys() const { return m_keys; }

    // The operations of the buttons and commands, also for tests.
    void AddSelected();
    void AddAll();
    void RemoveSelected();
    void RemoveAll();
    void ToggleFilter();
    void Copy();
    void Paste();
    void SortList(ui::CColorListCtrl& list, int column);
    // The names of each list, top to bottom.
    QStringList AvailableNames() const;
    QStringList SelectedNames() const;
    ui::CColorListCtrl& AvailableList() const { return *m_left; }
    ui::CColorListCtrl& SelectedList() const { return *m_right; }
    QMenu& SelectionMenu() const { return *m_selectionMenu; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Init(std::int32_t kind, std::uint32_t checksum, const QStringList& names);
    void RefillAvailable();
    void UpdateButtons();
    // The rows of `list` now selected, in the model's order.
    QList<int> selectedRows(const ui::CColorListCtrl& list) const;
    QList<SelEntry> selectedEntries(const ui::CColorListCtrl& list, const SelEntriesModel& model) const;
    // Selects exactly the left entries of those names.
    void selectAvailable(const QStringList& names);
    // Whether the lines name any entry of either list.
    bool namesAnyEntry(const QStringList& lines) const;
    void setSelected(QList<SelEntry> entries);
    void addEntries(const QList<SelEntry>& chosen, bool keepGroups);
    void typeAhead(ui::CColorListCtrl& list, const QString& key);
    QString tipOf(const SelEntry& entry) const;
    void OnDropLines(std::unique_ptr<tools::CDroppedLines> dropped);

    const connections::CAgentDefinitions& m_agents;
    settings::CSettingsStore& m_settings;
    bool m_bSaveDefault = true;
    bool m_bKeepGroups = false;
    bool m_bOfferPingable = false;
    int m_nLhsSortColumn = 0;
    int m_nRhsSortColumn = 0;
    std::int32_t m_nKind = -1;
    SelServersKeys m_keys;
    QString m_strTypeAheadLeft;
    QString m_strTypeAheadRight;
    QList<QIcon> m_images;
    QStringList m_arrSelected;
    SelCandidates m_candidates;
    QStringList m_arrTipNames;
    QStringList m_arrTipTexts;
    QList<int> m_arrTipKinds;

    QCheckBox* m_saveDefault = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_filterLabel = nullptr;
    ui::CColorListCtrl* m_left = nullptr;
    ui::CColorListCtrl* m_right = nullptr;
    SelEntriesModel* m_leftModel = nullptr;
    SelEntriesModel* m_rightModel = nullptr;
    ui::CMyXTButton* m_cancel = nullptr;
    ui::CMyXTButton* m_define = nullptr;
    ui::CMyXTButton* m_remove = nullptr;
    ui::CMyXTButton* m_removeAll = nullptr;
    ui::CMyXTButton* m_showFilter = nullptr;
    ui::CMyXTButton* m_ok = nullptr;
    ui::CMyXTButton* m_add = nullptr;
    ui::CMyXTButton* m_addAll = nullptr;
    QMenu* m_selectionMenu = nullptr;
    tools::CDropLinesTarget* m_dropTarget = nullptr;
    QTimer m_filterTimer { this };
    QTimer m_leftTypeAheadTimer { this };
    QTimer m_rightTypeAheadTimer { this };
};

} // namespace tw::display
