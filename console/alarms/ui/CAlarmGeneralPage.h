#pragma once
// CAlarmGeneralPage (template 411): the alarm wizard's "General" page, its
// first. It edits the title (at most 254 characters typed; a longer stored
// one shows whole), the folder (chosen in the "Select Folder" dialog from
// the folders the alarms use), the access-control list, the description
// (added to log entries and mails) and the comment (not added), the level
// and auto-cancel. Two buttons
// beside the comment, under the turned "Insert" label, add a "Created" or
// "Modified" stamp at its end. Every change of the title asks the wizard to
// re-evaluate its buttons.
//
// The description and comment are stored as their lines as typed, not as
// the edit wraps them. A level of no radio button (only an edited file
// holds one) is written back as it was loaded. UI thread only.

#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tw::alarms {

class CAlarmDefinition;

class CAlarmGeneralPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 411;
    enum ControlId : int {
        IDC_INFO = 1045,
        IDC_WARNING = 1046,
        IDC_ERROR = 1047,
        IDC_FOLDER_BUTTON = 1065,
        IDC_ACCESS_BUTTON = 1066,
        IDC_TITLE = 1074,
        IDC_COMMENT = 1075,
        IDC_DESCRIPTION = 1077,
        IDC_AUTO_CANCEL = 1257,
        IDC_FOLDER = 1266,
        IDC_COMMENT_LABEL = 1377,
        IDC_ACCESS = 1449,
        IDC_CREATED = 1462,
        IDC_MODIFIED = 1463,
        IDC_INSERT_LABEL = 1464,
    };
    static constexpr int kMaxTitle = 254;

    // `context` must outlive the page.
    CAlarmGeneralPage(QWidget* parent, const AlarmEditorContext& context);

    bool Validate() override { return true; }

    // The folders of the existing alarms, offered by the folder button.
    void SetFolders(const QStringList& folders) { m_folders = folders; }
    void LoadDefinition(const CAlarmDefinition& alarm);
    void SaveDefinition(CAlarmDefinition& alarm) const;
    // The title edit's text as it stands.
    QString GetTitleText() const;

    void OnFolder();

private:
    const AlarmEditorContext& m_context;
    QStringList m_folders;
    std::int32_t m_loadedLevel = 2;
    QLineEdit* m_title;
    QLineEdit* m_folder;
    QComboBox* m_access;
    QPlainTextEdit* m_description;
    QPlainTextEdit* m_comment;
    QButtonGroup* m_level;
    QCheckBox* m_autoCancel;
};

} // namespace tw::alarms
