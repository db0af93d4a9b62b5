/*
 * Shows a list of lines in one read-only, unwrapped edit: the constructor builds and places the
 * control, and OnInitDialog fills it from the lines kept until then.
 */
#include "console/ui/TextLinesDlg.h"

#include "console/ui/CColorEdit.h"
#include "console/ui/CFontHelper.h"

namespace tw::ui {

TextLinesDlg::TextLinesDlg(QWidget* parent, SettingsStore* localStore, const QString& title, const QStringList& lines)
    : CBaseDialog(IDD, parent, localStore)
    , m_title(title)
    , m_lines(lines)
{
    setWindowTitle(QStringLiteral("Logfile"));
    SetTemplateSize(300, 180);
    m_edit = PlaceControl(new CColorEdit(this), IDC_TEXT, { 0, 0, 300, 180 });
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->SetColors(Qt::white, Qt::black);
    static const ResizeEntry table[] = { { IDC_TEXT, 2, 2, 0, 0 } };
    SetResizeTable(table, 1);
}

void TextLinesDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    m_edit->setFont(CFontHelper::CreateCourierFont10());
    // Set as plain text, so markup in a line shows literally; an empty list leaves the edit empty.
    m_edit->setPlainText(m_lines.join(QLatin1Char('\n')));
}

} // namespace tw::ui
