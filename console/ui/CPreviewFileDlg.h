#pragma once
// The open-file dialog with a picture preview: Qt's own (non-native) file
// dialog with a panel below its controls that shows the selected bitmap
// file in a CDibStatic (control 1001) and a "&Preview" check box (control
// 1231) that turns the preview on and off. The preview is on when the
// dialog opens; changing the folder clears it. UI thread only.

#include <QFileDialog>

class QCheckBox;

namespace tw::ui {

class CDibStatic;

class CPreviewFileDlg : public QFileDialog {
    Q_OBJECT

public:
    enum { IDD = 493, IDC_PREVIEW_PICTURE = 1001, IDC_PREVIEW = 1231 };

    // filter in the "description|patterns|...|" form, for example
    // "Bitmap files (*.BMP)|*.BMP|"; defaultExtension such as "*.BMP" or
    // "bmp".
    CPreviewFileDlg(
        bool open, const QString& defaultExtension, const QString& fileName, const QString& filter, QWidget* parent);

    int DoModal() { return exec(); }
    // The chosen file; empty before the dialog ended with a file.
    QString GetPathName() const;
    bool IsPreviewOn() const { return m_bPreview; }
    const CDibStatic& Preview() const { return *m_wndPreview; }

    // "description|patterns|...|" as Qt filters.
    static QStringList FiltersFromPairs(const QString& filter);

private:
    void OnFileNameChange(const QString& path);
    void OnFolderChange();
    void OnPreviewClicked();
    void ClearPreview();

    bool m_bPreview = true;
    CDibStatic* m_wndPreview;
    QCheckBox* m_check;
    QString m_currentPath;
};

} // namespace tw::ui
