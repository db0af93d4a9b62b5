#pragma once
// The applications that exported files can be shown in: one row for each
// of the file types ".doc", ".wps", ".wpd", ".wk4", ".htm", ".xls", ".txt"
// and ".wri", in this order, with the type's description, the argument
// vector that opened a file last and whether the desktop has a default
// application for the type (FindOpenCommand, platform/filetypes).
//
// One table serves every export dialog of the console, which keeps it
// between runs; its owner hands it to each dialog. UI thread only.

#include <QString>
#include <QStringList>

#include <array>

namespace tw::html {

class OpenCommandTable {
public:
    static constexpr int kRowCount = 8;

    struct Row {
        QString fileType;
        QString description;
        QStringList command;
        bool found = false;
    };

    OpenCommandTable();

    // Looks every type up again for the file: each row's found flag is
    // stored; a found type with a description takes the new description
    // and command, the others keep theirs.
    void Refresh(const QString& path);

    const Row& At(int row) const { return m_rows[std::size_t(row)]; }

private:
    std::array<Row, kRowCount> m_rows;
};

} // namespace tw::html
