/*
 * Builds a short list of starting names, opens Qt's file dialog on the first usable one and keeps
 * what the user picked. The constructor reads the remembered folder and fixes the order of the
 * names. Load and Save differ only in the arguments they hand to Ask, which runs one dialog at
 * most. On acceptance TakeChoice stores the folder for next time and fills the result fields;
 * after a cancel they stay as they were.
 */
#include "console/guiservices/CRegFileDialog.h"

#include "console/settings/CSettingsStore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tw {
namespace {

// Where a name's folder part ends: after its last "\", "/" or ":"; -1 for a bare name.
qsizetype lastSeparator(const QString& name)
{
    // lastIndexOf gives -1 for a character that is absent, so the maximum is the rightmost
    // separator of any kind. For "C:\logs/a.txt" the three results are 2, 7 and 1, giving 7, and
    // the text from 8 on is "a.txt".
    return std::max({ name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')),
        name.lastIndexOf(QLatin1Char(':')) });
}

// The system's dialog refuses a name whose folder does not exist.
bool acceptable(const QString& candidate)
{
    const QString folder = QFileInfo(candidate).path();
    // The empty name passes, so the last candidate opens a dialog even when the folders of the
    // others are gone. Only names holding "/" have their folder checked.
    return candidate.isEmpty() || !candidate.contains(QLatin1Char('/')) || QDir(folder).exists();
}

} // namespace

CRegFileDialog::CRegFileDialog(QWidget* parent, int dialogId, const QString& typeText, const QString& defaultFileName,
    settings::CSettingsStore* store)
    : m_parent(parent)
    , m_dialogId(dialogId)
    , m_store(store)
    , m_filter(BuildFileTypeFilter(typeText))
{
    if (m_dialogId != kNoId && m_store != nullptr)
        m_folder = m_store->GetString(SettingsKey(m_dialogId), QString());
    const qsizetype separator = lastSeparator(defaultFileName);
    // With "/home/out" remembered and the default "/tmp/List.txt", the list becomes
    // "/home/out/List.txt", "/tmp/List.txt" and the empty name.
    if (!m_folder.isEmpty() && separator >= 0)
        m_candidates << QDir(m_folder).filePath(defaultFileName.mid(separator + 1));
    m_candidates << defaultFileName << QString();
}

QString CRegFileDialog::SettingsKey(int dialogId)
{
    return QStringLiteral("Registry File Dialog %1").arg(dialogId);
}

int CRegFileDialog::Load()
{
    return Ask(false, QString(), false);
}

int CRegFileDialog::Save(const QString& title, int overwritePrompt)
{
    return Ask(true, title, overwritePrompt != 0);
}

int CRegFileDialog::Ask(bool saving, const QString& title, bool overwritePrompt)
{
    for (const QString& candidate : m_candidates) {
        if (!acceptable(candidate))
            continue;
        QFileDialog dialog(m_parent);
        dialog.setNameFilters(QtNameFilters(m_filter.filter));
        if (saving) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // Qt's option switches the question off, hence the negation.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
            if (!title.isEmpty())
                dialog.setWindowTitle(title);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (!candidate.isEmpty()) {
            const QFileInfo initial(candidate);
            if (candidate.contains(QLatin1Char('/')))
                dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
        // A cancel ends the whole question; the remaining candidates stand in for missing folders,
        // not for a refused dialog.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return 0;
        TakeChoice(dialog.selectedFiles().constFirst());
        return 1;
    }
    return 0;
}

void CRegFileDialog::TakeChoice(const QString& path)
{
    const QFileInfo chosen(path);
    if (m_dialogId != kNoId && m_store != nullptr)
        m_store->SetString(SettingsKey(m_dialogId), chosen.absolutePath());
    m_pathName = chosen.absoluteFilePath();
    m_fileName = chosen.fileName();
    // Only the last dot counts: "a.tar.gz" gives the extension "gz" and the title "a.tar". Without
    // a dot the extension is empty and the title is the whole name.
    const qsizetype dot = m_fileName.lastIndexOf(QLatin1Char('.'));
    m_extension = dot < 0 ? QString() : m_fileName.mid(dot + 1);
    m_title = dot < 0 ? m_fileName : m_fileName.left(dot);
}

} // namespace tw
