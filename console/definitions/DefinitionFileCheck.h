#pragma once
// CDefinitionFileCheck: examines the lines of a definition file before
// anything is parsed from them. It finds and verifies the checksum line,
// reads back the product text, logs a checksum that does not match, and
// tells the loader when the checksum line is to be rewritten.
//
// The check, for a file of n lines:
//  - With a checksum expected, the last line must begin "#{{CHECKSUM:";
//    otherwise the file is not examined (IsChecked false) and the error text
//    is "Checksum not found (<registered user>, , <file name>)." - nothing is
//    logged, the caller reports it. The stored checksum is valid when it
//    equals the digest text of lines 0 to n-2 or is the placeholder, both
//    compared exactly. Where no digest can be made (MD5 refused), a file
//    with a real checksum is not examined either: the error text is
//    "Checksum not verified (<registered user>, <file name>): <reason>".
//  - The product text is the rest of the lowest line that begins
//    "#{{PRODUCT:" and has a non-empty rest (empty when there is none).
//  - An invalid checksum is logged in the Errors tab with a warning icon as
//    "Invalid Checksum:  <product>" with the lines "KOR Location ..: <user>",
//    "Title .........: <product>" and "Filename ......: <file name>"; the
//    file still counts as examined. Only when the local date's year is 2003
//    does the check ask for the checksum to be rewritten.
//
// A short-lived object of its caller, on the UI thread.

#include <QString>
#include <QStringList>

namespace tw::text {
class CBlockStringArray;
}

namespace tw::definitions {

class CDefinitionServices;

class CDefinitionFileCheck {
public:
    // Checks the lines; `services` gives the registered user and the date.
    CDefinitionFileCheck(
        const QString& fileName, const QStringList& lines, bool checksumExpected, const CDefinitionServices& services);
    // The same check on a line buffer the caller holds.
    CDefinitionFileCheck(const QString& fileName, const text::CBlockStringArray& buffer, bool checksumExpected,
        const CDefinitionServices& services);

    bool NeedsChecksumUpgrade() const { return m_repair; }
    bool IsChecked() const { return m_examined; }
    const QString& GetErrorText() const { return m_errorText; }
    const QString& GetFileName() const { return m_fileName; }
    const QString& GetProduct() const { return m_product; }

private:
    // The two kinds of line holders, behind one reading interface.
    class Lines;
    class ListLines;
    class BufferLines;

    void Check(const Lines& lines, bool checksumExpected, const CDefinitionServices& services);

    bool m_repair = false;
    bool m_examined = false;
    QString m_errorText;
    QString m_fileName;
    QString m_product;
};

} // namespace tw::definitions
