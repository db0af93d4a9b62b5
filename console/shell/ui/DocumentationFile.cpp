/*
 * Opens a file through a loop around one path: the path is tested, then opened or asked about, and
 * the user's choice replaces it before the next test. ChooseFileToOpen has the signature of the
 * `choose` argument, so it can serve as the chooser.
 */
#include "console/shell/ui/DocumentationFile.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/guiservices/CRegFileDialog.h"
#include "console/guiservices/TemporaryPages.h"

#include <QFileInfo>

namespace tw::shell {

QString ChooseFileToOpen(QWidget* parent, const QString& start)
{
    CRegFileDialog dialog(parent, CRegFileDialog::kNoId, QStringLiteral("*"), start, nullptr);
    return dialog.Load() == 1 ? dialog.GetPathName() : QString();
}

QString MissingDocumentationText(const QString& path)
{
    // The kit's name and its spelling are the product's own.
    return QStringLiteral("The file: \"%1\" cannot be found.\n \n").arg(path)
        + QStringLiteral("Documentation files are installed with a seperate kit.\n")
        + QStringLiteral("Make sure that you have installed the QUENRA Documents kit.\n \n")
        + QStringLiteral("Do you want to find this file?");
}

bool OpenDocumentationFile(
    QWidget* owner, QString path, MessageBoxPresenter& boxes, const ChooseDocumentationFile& choose)
{
    for (;;) {
        const QFileInfo file(path);
        // A folder or an unreadable file counts as missing too. Once the test passes, the opener's
        // result is final and no question follows.
        if (file.isFile() && file.isReadable())
            return ui::ShellOpenFile(owner, path);
        if (boxes.ask(QStringLiteral("File Not Found"), MissingDocumentationText(path),
                { BoxButtons::Icon::Warning, BoxAnswer::Yes })
            != BoxAnswer::Yes)
            return false;
        // Without a chooser the path becomes empty, which ends the loop like a cancelled choice.
        path = choose ? choose(owner, path) : QString();
        if (path.isEmpty())
            return false;
    }
}

} // namespace tw::shell
