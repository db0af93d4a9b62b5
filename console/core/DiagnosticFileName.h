#pragma once
// The daily diagnostic files of unattended operation:
// "<folder>/Diagnostic Logfile <date>.txt" with the date as " 5-Mar-2024"
// (so the 5th of March carries two blanks before the day). On the first
// request of each day, files of that pattern (its fixed parts in the same
// case) in the folder dated more than seven days before today are deleted; a file whose name carries no date
// survives. Not thread-safe; the diagnostic log calls it under its lock.

#include <QDate>
#include <QString>

namespace tw {

class CDiagnosticFileName {
public:
    // Trailing '/' are removed one by one.
    void SetFolder(QString folder);
    const QString& GetFolder() const { return m_folder; }

    // The full name of the file for `today`.
    QString GetFileName(const QDate& today);

private:
    void removeOldFiles(const QDate& today) const;

    QString m_folder;
    QString m_dateText; // date of the last request; empty before the first
};

} // namespace tw
