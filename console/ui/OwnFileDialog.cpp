/*
 * Sets up a QFileDialog from a paired filter text and a few options, and hands back the chosen
 * path. The constructor does all the setup, using NameFilters to translate the filter.
 */
#include "console/ui/OwnFileDialog.h"

namespace tw::ui {

COwnFileDialog::COwnFileDialog(bool openFileDialog, const QString& defaultExtension, const QString& fileName,
    QFileDialog::Options options, const QString& filter, QWidget* parent)
    : QFileDialog(parent)
{
    // Qt wants the options set before other dialog properties are changed.
    setOptions(options);
    setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(openFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QString suffix = defaultExtension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    setDefaultSuffix(suffix);
    if (const QStringList filters = NameFilters(filter); !filters.isEmpty())
        setNameFilters(filters);
    if (!fileName.isEmpty())
        selectFile(fileName);
}

QString COwnFileDialog::GetPathName() const
{
    // The result check keeps a merely preselected file from being returned after a cancel.
    return result() == QDialog::Accepted ? selectedFiles().value(0) : QString();
}

QStringList COwnFileDialog::NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps through description and pattern pairs. The closing "||" leaves two empty parts, so the
    // empty description ends the loop; a last part without a partner is ignored. "All Files
    // (*.*)|*.*||" gives the single filter "All Files (*)".
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2) {
        QString description = parts[index].trimmed();
        if (description.isEmpty())
            break;
        // Qt reads the patterns from the parentheses at the end of a filter, so
        // the description's own shown patterns give way to the real ones.
        if (description.endsWith(QLatin1Char(')')) && description.lastIndexOf(QLatin1Char('(')) > 0)
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[index + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns.append(pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        filters.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

} // namespace tw::ui
