#pragma once
// CIntegrationClassSheet: the three-page wizard in which an integration
// class is created or changed: General (title, access list, comment),
// Common (common code) and Routines. Next and Prev wrap around the three
// pages; OK is shown, and enabled while the title is not blank. While a
// routine is being edited on the Routines page, OK, Cancel, Next and Prev
// are all disabled.
//
// OK refuses, with an error box and the General page shown, a title that
// equals one of the existing names exactly, when the class is new or the
// title differs from the name it opened with; so two classes may differ
// only in case. Otherwise the result class is built from the pages and the
// sheet closes. IntegrationClassSheetEditor runs it as the store's editor
// (registered for kIntegrationClasses). UI thread only.

#include "console/definitions/IntegrationClass.h"
#include "console/definitions/IntegrationClassEditor.h"
#include "console/definitions/ui/IntegrationClassCommonPage.h"
#include "console/definitions/ui/IntegrationClassGeneralPage.h"
#include "console/definitions/ui/IntegrationClassRoutinesPage.h"
#include "console/ui/CBaseWizardDialog.h"

#include <QPointer>

namespace tw::definitions {

class CIntegrationClassSheet final : public ui::CBaseWizardDialog {
    Q_OBJECT

public:
    static constexpr quint32 kGeometryKey = 0x80000006;
    enum Page : int { kGeneralPage = 0, kCommonPage = 1, kRoutinesPage = 2 };

    // `context` must outlive the sheet.
    CIntegrationClassSheet(QWidget* parent, const CIntegrationClass& integrationClass, bool isNew,
        const QStringList& existingNames, const IntegrationClassContext& context);

    // The class OK built.
    const CIntegrationClass& GetResult() const { return m_result; }

    CIntegrationClassGeneralPage& GeneralPage() { return m_general; }
    CIntegrationClassCommonPage& CommonPage() { return m_common; }
    CIntegrationClassRoutinesPage& RoutinesPage() { return m_routines; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool ValidatePage(int) override { return true; }
    void OnActivatePage(int) override { }
    int GetNextPage() override { return GetNextPageAround(); }
    int GetPrevPage() override { return GetPrevPageAround(); }
    bool CanOK() override;
    bool CanCancel() override { return !RoutineBeingEdited(); }
    bool CanGoNext() override { return !RoutineBeingEdited(); }
    bool CanGoPrev() override { return !RoutineBeingEdited(); }

private:
    bool RoutineBeingEdited() const;

    const IntegrationClassContext& m_context;
    CIntegrationClass m_class;
    CIntegrationClass m_result;
    bool m_new;
    QStringList m_existingNames;
    CIntegrationClassGeneralPage m_general;
    CIntegrationClassCommonPage m_common;
    CIntegrationClassRoutinesPage m_routines;
};

// The integration-classes store's editor: runs the sheet over `parent`.
class IntegrationClassSheetEditor final : public IntegrationClassEditor {
public:
    // `parent` may go before the editor; the sheet then has no parent.
    IntegrationClassSheetEditor(QWidget* parent, IntegrationClassContext context);

    bool Run(CIntegrationClass& integrationClass, bool isNew, const QStringList& existingNames) override;

private:
    QPointer<QWidget> m_parent;
    IntegrationClassContext m_context;
};

} // namespace tw::definitions
