#pragma once
// The filter sheet's "General" page (template 412): the filter's title,
// its folder (chosen in the "Select Folder" dialog from the folders the
// filters use), its access-control list and its comment, with buttons that
// add a "Created" or "Modified" stamp to the comment. A change of the title
// asks the sheet to re-evaluate its buttons. UI thread only.

#include "console/alarms/FilterDefinition.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tw::alarms {

class CFilterGeneralPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 412;
    enum ControlId : int {
        IDC_FOLDER_BUTTON = 1065,
        IDC_ACCESS_BUTTON = 1066,
        IDC_TITLE = 1074,
        IDC_COMMENT = 1075,
        IDC_FOLDER = 1266,
        IDC_ACCESS = 1449,
        IDC_CREATED = 1462,
        IDC_MODIFIED = 1463,
    };

    // `folders` are the folders of the existing filters; `context` must
    // outlive the page.
    CFilterGeneralPage(QWidget* parent, const FilterEditorContext& context, const QStringList& folders);

    bool Validate() override { return true; }

    void Load(const CFilterDefinition& filter);
    // Title and folder as edited, the comment's lines, the access lines.
    void Save(CFilterDefinition& filter) const;
    QString GetTitle() const;

    void OnFolder();

private:
    const FilterEditorContext& m_context;
    QStringList m_folders;
    QLineEdit* m_title;
    QLineEdit* m_folder;
    QComboBox* m_access;
    QPlainTextEdit* m_comment;
};

} // namespace tw::alarms
