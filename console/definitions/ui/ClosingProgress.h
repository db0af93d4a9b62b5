#pragma once
// The "Closing" window as a definitions manager's progress: shown from
// construction to destruction, keeping the busy state. UI thread only.

#include "console/definitions/ManagerServices.h"

#include "console/ui/CClosingDlg.h"

namespace tw::definitions {

class ClosingProgress final : public ManagerProgress {
public:
    ClosingProgress(QWidget* parent, int range, const QString& caption)
        : m_dialog(parent, range, caption)
    {
        m_dialog.KeepBusyState();
        m_dialog.show();
        m_dialog.raise();
    }
    ~ClosingProgress() override { m_dialog.hide(); }
    void Step(int position, const QString& message) override
    {
        m_dialog.SetProgress(position);
        m_dialog.SetMessage(message);
    }
    QString GetMessage() const override { return m_dialog.GetMessage(); }
    void SetMessage(const QString& message) override { m_dialog.SetMessage(message); }

private:
    ui::CClosingDlg m_dialog;
};

} // namespace tw::definitions
