#pragma once
// CCustomCodeMacros: the custom code macros of one display. A macro is two
// empty blocks in a script, each a pair of marker lines:
//   @{{CUSTOM_CODE_START(<name>)   @}}CUSTOM_CODE_START(<name>)
//   @{{CUSTOM_CODE_FINISH(<name>)  @}}CUSTOM_CODE_FINISH(<name>)
// A line is an open line when it begins with "@{{CUSTOM_CODE_", a close line
// when it begins with "@}}CUSTOM_CODE_"; blocks are matched by the whole
// open-line text. The site's code for each block lives in an include file
// ("Custom Code Display = <title>"); expansion puts it in place of the block.
//
// Every operation walks the scripts of a private copy of the display in one
// fixed order (start-up, the NT, UNIX and VMS common code, the NT, UNIX and
// VMS main scripts, pre- and post-processing; then per menu option that is
// no separator its controls, fields, NT, post, pre, UNIX, VMS scripts, its
// five initialization scripts and the scripts of its script buttons),
// writes what it did into the caller's log, and stores the scripts back
// into the copy; the caller takes GetDisplay. An open line without its own
// close line further down is dropped alone (and logged) by remove and
// expand; the lines after it stay.
//
// Created for one display and one operation, on the user-interface thread.

#include "console/customdisplay/CusDspDef.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tw {
class Clock;
}

namespace tw::customdisplay {

class CCustomCodeMacros {
public:
    enum Mode { Add, Count, Collect, Remove, Expand, Status };

    // `clock` must outlive the engine.
    CCustomCodeMacros(const CCusDspDef& display, const Clock& clock);
    virtual ~CCustomCodeMacros() = default;

    const CCusDspDef& GetDisplay() const { return m_display; }

    void AddMacros(QStringList& log);
    void RemoveMacros(QStringList& log);
    void ReportStatus(QStringList& log);
    int CountMacros();
    // `lines`: the existing include file (empty for a new one) on entry, the
    // complete include file on return. The title is not used.
    void BuildIncludeFile(const QString& title, QStringList& lines, QStringList& log);
    void ExpandMacros(const QStringList& includeLines, QStringList& log);

    // The add stamp of a time: "%04X-%04X-%04X" of the upper and lower 16
    // bits of the seconds since 1970 (UTC) and the milliseconds.
    static QString MakeStamp(qint64 msSinceEpoch);
    // "<name> <stamp>" without "&", blanks and parentheses turned into "-",
    // then one left-to-right pass of "--" to "-".
    static QString MakeMacroName(const QString& scriptName, const QString& stamp);
    static bool IsOpenLine(const QString& line);
    static bool IsCloseLine(const QString& line);

    void ProcessAllScripts(Mode mode, QStringList& log);
    void ProcessScript(Mode mode, const QString& label, const QString& name, const QStringList& lines,
        QStringList& result, QStringList& log, const QString& platform);

private:
    CCusDspDef m_display;
    const Clock& m_clock;
    QHash<QString, qsizetype> m_blockLengths;
    QHash<QString, qsizetype> m_blockStarts;
    QStringList m_includeLines;
    QStringList m_sourceIncludeLines;
    QStringList m_existingOpenLines;
    QString m_stamp;
    int m_macroCount = 0;
};

} // namespace tw::customdisplay
