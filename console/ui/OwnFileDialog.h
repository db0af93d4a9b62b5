#pragma once
// COwnFileDialog: the console's file dialog for opening or saving one file,
// as the browse cell of file-name input fields opens it.
//
// The filter is given in the paired form "Text Files (*.txt)|*.txt|All
// Files (*.*)|*.*||": description and patterns alternate, patterns are
// separated by ";", and "*.*" stands for every file. UI thread only.

#include <QFileDialog>
#include <QStringList>

namespace tw::ui {

class COwnFileDialog : public QFileDialog {
    Q_OBJECT

public:
    // `openFileDialog` true: open an existing file; false: save. The
    // default extension (without or with its ".") is added to a typed name
    // without one; `fileName` is selected at start.
    COwnFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
        QFileDialog::Options options, const QString& filter, QWidget* parent);

    int DoModal() { return exec(); }
    // The chosen file's full path; empty before the dialog was accepted.
    QString GetPathName() const;

    // The name filters of a paired filter text, in its order.
    static QStringList NameFilters(const QString& filter);
};

} // namespace tw::ui
