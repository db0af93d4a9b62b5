#pragma once
// The raise modes as the alarm wizard offers them: 21 rows of raise mode,
// label and explanation (the end of "An alarm is raised ..."), in this order:
// each entry (0), then after a separator the four per-agent modes about
// entries (1, 2, 3, 7), the four per-agent modes about test conditions (13 to
// 16), the four per-display modes about entries (4, 5, 6, 8) and the four
// per-display modes about test conditions (9 to 12). A separator row has the
// mode -1 and "---" as label and explanation. The labels and explanations
// are those of CAlarmDefinition's raise-mode table. Pure.

#include <QList>
#include <QString>

namespace tw::alarms {

struct RaiseModeRow {
    int mode = 0;
    QString label;
    QString explanation;
};

// The 21 rows in their order.
QList<RaiseModeRow> GetRaiseModeRows();

// The label and explanation of the first row of the mode; "Unknown" and an
// empty explanation for a mode that no row has.
void GetRaiseModeTexts(int mode, QString& label, QString& explanation);

} // namespace tw::alarms
