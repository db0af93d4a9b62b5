#pragma once
// The integration class sheet's "Routines" page (template 511): the list of
// the class's routines and, while one is being edited, its title and code.
// The page works on a copy of the routines that the sheet hands in and
// takes back.
//
// Not editing, the list is enabled and the toolbar (resource 514) offers
// new (33710), edit (33709: exactly one row selected; also a double click)
// and delete (33711: the routine named exactly like the first selected
// row). Editing, the title edit, Save and Cancel are enabled, the code edit
// and the code commands (33712 to 33716) when the profile allows editing
// GUI scripts. Save needs a title that is not blank; a new routine whose
// trimmed title the list already shows, in any case, is refused with a
// box; a renamed one is not checked. Every change of the editing state
// asks the sheet to re-evaluate its buttons. UI thread only.

#include "console/definitions/IntegrationRoutine.h"
#include "console/definitions/ui/IntegrationClassContext.h"
#include "console/ui/CBaseJockWizardPage.h"

#include <vector>

class QLineEdit;
class QTreeWidget;

namespace tw::ui {
class CColorEdit;
class CMyXTButton;
} // namespace tw::ui

namespace tw::definitions {

class CIntegrationClassRoutinesPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 511;
    static constexpr int IDC_CODE = 1054;
    static constexpr int IDC_LIST = 1072;
    static constexpr int IDC_TITLE = 1133;
    static constexpr int IDC_CANCEL_ROUTINE = 1210;
    static constexpr int IDC_SAVE_ROUTINE = 1211;
    static constexpr int ID_EDIT_ROUTINE = 33709;
    static constexpr int ID_NEW_ROUTINE = 33710;
    static constexpr int ID_DELETE_ROUTINE = 33711;

    // `context` must outlive the page.
    CIntegrationClassRoutinesPage(QWidget* parent, const IntegrationClassContext& context);

    bool Validate() override { return true; }

    void SetRoutines(const std::vector<CIntegrationRoutine>& routines);
    const std::vector<CIntegrationRoutine>& GetRoutines() const { return m_routines; }
    bool IsEditing() const { return m_editing; }

    void OnNewRoutine();
    void OnEditRoutine();
    void OnDeleteRoutine();
    void OnSaveRoutine();
    void OnCancelRoutine();

private:
    void FillList();
    void SetEditing(bool editing);
    void UpdateControls();
    int SelectedCount() const;

    const IntegrationClassContext& m_context;
    std::vector<CIntegrationRoutine> m_routines;
    bool m_editing = false;
    int m_editIndex = -1;
    QTreeWidget* m_list;
    QLineEdit* m_title;
    ui::CColorEdit* m_code;
    ui::CMyXTButton* m_save;
    ui::CMyXTButton* m_cancel;
};

} // namespace tw::definitions
