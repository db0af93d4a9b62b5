#pragma once
// CSaveEntriesDlg (template 461, "Save As"): where a definitions manager's
// "To File" writes, and whether all entries or only the selected ones.
// "&Select" asks for the file through the chooser the caller hands in (the
// console's save dialog for text files); Save stays disabled until a file
// was chosen; "Selecte&d" only where the manager's list had a selection,
// and then preset. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tw::selection {

class CSaveEntriesDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 461;
    enum ControlId : int { IDC_FILENAME = 1064, IDC_ALL = 1135, IDC_SELECT = 1148, IDC_SELECTED = 1347 };

    // Asks for a file to save, starting from the given name; empty when
    // the user cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& start)>;

    CSaveEntriesDlg(QWidget* parent, const QString& proposed, bool hasSelection, FileChooser chooser);

    QString GetFileName() const { return m_fileName; }
    bool IsSaveAll() const { return m_scope == 0; }

    void OnSelect();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QString m_fileName;
    QString m_proposed;
    int m_scope = 0;
    bool m_hasSelection;
    FileChooser m_chooser;
    QLabel* m_name;
    QPushButton* m_save;
    QRadioButton* m_all;
    QRadioButton* m_selected;
};

} // namespace tw::selection
