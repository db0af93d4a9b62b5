#pragma once
// CGsmAddressDlg: "GSM Address" (template 858), one name of the GSM address
// book and its number field. OK is enabled while both are filled; it refuses
// a number field with any character but "+", "0" to "9" and ";" ("Invalid
// Number") and keeps the dialog open. UI thread only.

#include "console/ui/CBaseDialog.h"

class QLineEdit;
class QPushButton;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::alarms {

class CGsmAddressDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 858, IDC_NAME = 1040, IDC_NUMBER = 1054 };

    // `boxes` must outlive the dialog.
    CGsmAddressDlg(QWidget* parent, const QString& name, const QString& number, MessageBoxPresenter& boxes);

    QString GetName() const { return m_nameText; }
    QString GetNumber() const { return m_numberText; }

    void accept() override;

private:
    void updateOk();

    MessageBoxPresenter& m_boxes;
    QLineEdit* m_name;
    QLineEdit* m_number;
    QPushButton* m_ok = nullptr;
    QString m_nameText;
    QString m_numberText;
};

} // namespace tw::alarms
