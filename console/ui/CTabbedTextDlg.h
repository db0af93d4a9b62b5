#pragma once
// A review of texts before an action (template 348): up to ten texts, one
// per tab, in "Courier New" 10 points, and the question whether to go on.
// "&Continue" ends the dialog with OK and IsContinued true; "&Abort",
// Escape or the close box with Cancel and IsContinued false. The texts can
// be edited but nothing is read back; they are shown as plain text, so a
// caller holding secrets hands in masked copies. "&Editor" stays disabled.
// Modal; the geometry is saved like any base dialog's.

#include "console/ui/CBaseDialog.h"

#include <QStringList>

class QPlainTextEdit;
class QTabWidget;

namespace tw::ui {

class CTabbedTextDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 348, IDC_TEXT = 1167, IDC_EDITOR = 1185, IDC_TABS = 1213 };
    static constexpr int kMaxTabs = 10;

    // localStore keeps the geometry (see CBaseDialog).
    CTabbedTextDlg(QWidget* parent, SettingsStore* localStore, const QString& caption);

    // Adds a tab with a copy of the lines, before the dialog opens; returns
    // the number of tabs. A tab beyond the tenth is not added.
    int AddTab(const QString& title, const QStringList& lines);
    int AddPage(const QString& title, const QStringList& lines) { return AddTab(title, lines); }

    bool IsContinued() const { return m_bContinue; }
    bool IsContinue() const { return IsContinued(); }

    // The tab shown, and its text.
    int CurrentTab() const;
    QPlainTextEdit* TabText(int tab) const;

    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    struct Tab {
        QString title;
        QStringList lines;
    };

    QTabWidget* m_tab;
    bool m_bContinue = true;
    QList<Tab> m_tabs;
    QString m_strCaption;
};

} // namespace tw::ui
