#include "console/definitions/ui/EditorWaitDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>

namespace tw::definitions {

EditorWaitDialog::EditorWaitDialog(QWidget* parent, QProcess& editor)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Waiting for the editor to close..."), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_editor, &QProcess::finished, this, &QDialog::accept);
}

bool EditorWaitDialog::Wait()
{
    // The editor's end is only reported from the event loop, so it cannot
    // slip between this test and exec().
    if (m_editor.state() == QProcess::NotRunning)
        return true;
    return exec() == QDialog::Accepted;
}

} // namespace tw::definitions
