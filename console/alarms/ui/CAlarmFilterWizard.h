#pragma once
// CAlarmFilterWizard (template 883): the first version of an alarm
// definition or a display filter, built from the entries selected in an
// open display. The user picks a column; the values of that column in the
// selected entries, sorted and each once, become the strings to test (a
// list when more than one entry was selected); a comparison and, for a
// filter, Show or Hide complete one criterion. "&Finished" checks the
// title and the strings (asking before a number comparison of something
// that is no number, "-" allowed once in front, or an exact comparison of a
// value no selected entry shows) and builds the definition; the caller then
// opens the full editor on it. Nothing is stored here. UI thread only.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/FilterDefinition.h"
#include "console/ui/CBaseJockDialog.h"

#include <QList>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tw {
class MessageBoxPresenter;
class SettingsStore;
} // namespace tw
namespace tw::definitions {
class CDefinitionServices;
}
namespace tw::display {
class CDspBaseFormat;
}

namespace tw::alarms {

// What the wizard reads of the display it was opened from.
struct WizardDisplay {
    // The display's format; it must outlive the wizard.
    const display::CDspBaseFormat& format;
    // The display rows selected in the view, in order.
    QList<int> selectedRows;
    // The view's window caption, the display's title and type.
    QString caption;
    QString displayTitle;
    std::uint32_t displayType = 0;
};

class CAlarmFilterWizard final : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 883;
    enum ControlId : int {
        IDC_ACTION = 1001,
        IDC_COLUMN = 1003,
        IDC_COMPARISON = 1004,
        IDC_ACTION_GROUP = 1024,
        IDC_ACTION_LABEL = 1025,
        IDC_COMPARISON_GROUP = 1026,
        IDC_STRINGS_LABEL = 1027,
        IDC_SUGGEST_2 = 1029,
        IDC_SUGGEST_1 = 1030,
        IDC_LIST = 1072,
        IDC_TITLE = 1074,
        IDC_EXPLANATION = 1075,
        IDC_CURRENT_DISPLAY = 1130,
        IDC_PICK_STRINGS = 1148,
        IDC_STRINGS_GROUP = 1525,
        IDC_FINISHED_NOTE = 1526,
        IDC_STRINGS = 1614,
    };

    // `title` (the view's caption) is followed by ": <New Alarm>" or
    // ": <New Filter>". `definitions` gives the user and the time of the
    // comment; `settings` keeps the string picker's choices (null: none).
    // All must outlive the wizard.
    CAlarmFilterWizard(QWidget* parent, const WizardDisplay& display, const QString& title, bool alarmMode,
        const definitions::CDefinitionServices& definitions, MessageBoxPresenter& boxes, SettingsStore* settings);

    // The result after "&Finished".
    const CAlarmDefinition& GetAlarm() const { return m_alarm; }
    const CFilterDefinition& GetFilter() const { return m_filter; }

    // The values of the chosen column in the selected entries.
    const QStringList& KnownValues() const { return m_known; }

    void OnColumnChosen();
    void OnComparisonChosen();
    void OnPickStrings();
    void OnSuggest(bool second);
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateControls();
    // The strings to test, as a list when the list flag is set.
    QStringList Items(const QString& strings) const;
    bool CheckNumbers(const QString& strings);
    bool CheckKnown(const QString& strings);
    void BuildResult(const QString& title, const QString& strings);

    WizardDisplay m_display;
    bool m_alarmMode;
    const definitions::CDefinitionServices& m_definitions;
    MessageBoxPresenter& m_boxes;
    SettingsStore* m_settings;
    QStringList m_known;
    QString m_operator;
    CAlarmDefinition m_alarm;
    CFilterDefinition m_filter;
    QLineEdit* m_title;
    QCheckBox* m_currentDisplay;
    QComboBox* m_column;
    QComboBox* m_action;
    QLineEdit* m_strings;
    QCheckBox* m_list;
    QComboBox* m_comparison;
    QLabel* m_explanation;
    QList<QWidget*> m_dependent;
};

} // namespace tw::alarms
