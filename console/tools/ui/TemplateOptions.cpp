/*
 * Reads the setting once, while the members are initialised, and writes it in accept alone, so a
 * cancelled dialog leaves both the store and GetOption as they were.
 */
#include "console/tools/ui/TemplateOptions.h"

#include "console/ui/OkCancelButtons.h"

#include "console/settings/CSettingsStore.h"
#include "console/ui/NumberedResources.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw::tools {

// The two radio buttons share a parent, so Qt keeps them exclusive. A stored value other than 1,
// say 7, checks the load button, but GetOption still returns 7 until OK replaces it with 0 or 1.
CTemplateOptions::CTemplateOptions(QWidget* parent, settings::CSettingsStore& store)
    : CBaseDialog(IDD, parent, nullptr)
    , m_store(store)
    , m_load(
          new QRadioButton(QStringLiteral("&Load a template which contains the defaults for this menu option"), this))
    , m_clear(new QRadioButton(QStringLiteral("&Clear the defaults for this menu option"), this))
    , m_nOption(store.GetInt(QLatin1StringView(kOptionKey), LoadTemplate))
{
    setWindowTitle(QStringLiteral("Template Options"));
    SetResizable(false);
    SetControlId(m_load, IDC_LOAD);
    SetControlId(m_clear, IDC_CLEAR);
    (m_nOption == ClearDefaults ? m_clear : m_load)->setChecked(true);

    setWindowIcon(ui::LoadIconResource(ui::IDI_CONSOLE));

    QDialogButtonBox* buttons = ui::AddOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_load);
    layout->addWidget(m_clear);
    layout->addWidget(buttons);
}

void CTemplateOptions::accept()
{
    m_nOption = m_clear->isChecked() ? ClearDefaults : LoadTemplate;
    m_store.SetInt(QLatin1StringView(kOptionKey), m_nOption);
    CBaseDialog::accept();
}

} // namespace tw::tools
