#pragma once
// Answers the Alarm or Filter Wizard that opens next: the column chosen, the
// wizard finished, and the editor it opens then confirmed with OK.

#include "console/alarms/ui/CAlarmFilterWizard.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include <functional>

namespace tw::alarms::test {

inline void ChooseWizardColumn(CAlarmFilterWizard& wizard, const QString& title)
{
    auto* column = wizard.findChild<QComboBox*>(QString::number(CAlarmFilterWizard::IDC_COLUMN));
    column->setCurrentIndex(column->findText(title));
    wizard.OnColumnChosen();
}

// `adjust` changes the wizard once the column is chosen.
template <typename Editor>
void FinishNextWizardAndEditor(const QString& column, std::function<void(CAlarmFilterWizard&)> adjust = {})
{
    ui::test::OnNextModal<CAlarmFilterWizard>([column, adjust](CAlarmFilterWizard& wizard) {
        ChooseWizardColumn(wizard, column);
        if (adjust)
            adjust(wizard);
        ui::test::OnNextModal<Editor>([](Editor& editor) {
            QCoreApplication::sendPostedEvents();
            editor.template findChild<QPushButton*>(QString::number(Editor::IDOK))->click();
        });
        wizard.findChild<QPushButton*>(QString::number(CAlarmFilterWizard::IDOK))->click();
    });
}

} // namespace tw::alarms::test
