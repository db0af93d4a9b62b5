#pragma once
// CTemplateOptions: "Template Options" (template 838), what the Template
// Options command of a menu option window does with the option's defaults:
// load them from a template (0) or clear them (1). The choice starts from
// the setting "CTemplateOptions::m_nOption" (0 when absent) and is written
// back on OK; the caller reads it after OK. The window shows the console's
// icon (235). UI thread only.

#include "console/ui/CBaseDialog.h"

class QRadioButton;

namespace tw::settings {
class CSettingsStore;
}

namespace tw::tools {

class CTemplateOptions final : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 838, IDC_LOAD = 1045, IDC_CLEAR = 1046 };
    enum Option { LoadTemplate = 0, ClearDefaults = 1 };
    static constexpr const char* kOptionKey = "CTemplateOptions::m_nOption";

    // `store` must outlive the dialog.
    CTemplateOptions(QWidget* parent, settings::CSettingsStore& store);

    int GetOption() const { return m_nOption; }

    void accept() override;

private:
    settings::CSettingsStore& m_store;
    QRadioButton* m_load;
    QRadioButton* m_clear;
    int m_nOption;
};

} // namespace tw::tools
