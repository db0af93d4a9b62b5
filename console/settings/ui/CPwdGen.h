#pragma once
// CPwdGen: the "Passwords" dialog (template 541). It proposes as many
// passwords as its list shows without scrolling and hands back the one the
// user picks (OK, or a double click on a proposal). Its five options come
// from the settings store when it is built and are written back only on OK.
// It opens with its top-left corner at the bottom-left corner of the
// caller's rectangle (screen co-ordinates), just below the field it serves.

#include "console/settings/PasswordProposals.h"
#include "console/ui/CBaseDialog.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace tw::settings {

class CSettingsStore;

class CPwdGen : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 541;
    static constexpr int IDC_LIST = 1072;
    static constexpr int IDC_MIN_LENGTH = 1004;
    static constexpr int IDC_MIN_DIGITS = 1001;
    static constexpr int IDC_MIN_LOWER = 1002;
    static constexpr int IDC_MIN_UPPER = 1003;
    static constexpr int IDC_WORDS = 1022;
    static constexpr int IDC_MORE = 1452;
    static constexpr int IDC_LABEL_DIGITS = 1024;
    static constexpr int IDC_LABEL_LOWER = 1025;
    static constexpr int IDC_LABEL_LENGTH = 1026;
    static constexpr int IDC_LABEL_UPPER = 1027;

    // `store` (the global handle) must outlive the dialog.
    CPwdGen(QWidget* parent, const QRect& rect, CSettingsStore& store);

    // The password picked; empty until the dialog ends with OK.
    const QString& GetPassword() const { return m_password; }
    const PwdGenOptions& Options() const { return m_options; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void Generate();
    void OnWordsClicked();
    void UpdateOkButton();
    void TakeControls();
    QComboBox* AddCombo(QGridLayout* grid, int id, int labelId, const QString& label, int first, int last, int index);
    int VisibleRows();

    CSettingsStore& m_store;
    QRect m_rect;
    PwdGenOptions m_options;
    QString m_password;
    bool m_ready = false;
    QListWidget* m_list = nullptr;
    QComboBox* m_length = nullptr;
    QComboBox* m_digits = nullptr;
    QComboBox* m_lower = nullptr;
    QComboBox* m_upper = nullptr;
    QCheckBox* m_words = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace tw::settings
