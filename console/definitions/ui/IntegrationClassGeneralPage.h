#pragma once
// The integration class sheet's "General" page (template 510): the class's
// title, access-control list and comment. A change of the title asks the
// sheet to re-evaluate its buttons. UI thread only.

#include "console/definitions/ui/IntegrationClassContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tw::ui {
class CMyXTButton;
}

namespace tw::definitions {

class CIntegrationClassGeneralPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 510;
    static constexpr int IDC_ETCHED = 1025;
    static constexpr int IDC_ACCESS_BUTTON = 1066;
    static constexpr int IDC_TITLE = 1074;
    static constexpr int IDC_COMMENT = 1075;
    static constexpr int IDC_ACCESS = 1449;

    // `context` must outlive the page.
    CIntegrationClassGeneralPage(QWidget* parent, const IntegrationClassContext& context);

    bool Validate() override { return true; }

    void Show(const QString& title, const QStringList& comment, const QStringList& access);
    QString GetTitle() const;
    QStringList GetComment() const;
    QStringList GetAccess() const;

private:
    const IntegrationClassContext& m_context;
    QLineEdit* m_title;
    QComboBox* m_access;
    ui::CMyXTButton* m_accessButton;
    QPlainTextEdit* m_comment;
};

} // namespace tw::definitions
