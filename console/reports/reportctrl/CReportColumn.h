#pragma once
// A column as callers describe it (CReportColumn) and as the control keeps
// it (CReportColumnEntry).

#include "console/reports/reportctrl/ReportCtrlConstants.h"

#include <QString>

namespace tw::reports {

struct CReportColumn {
    quint32 format = RVCF_STRING; // column flags, ReportCtrlConstants.h
    int width = -1; // negative: the control's default width
    int minWidth = 0;
    int maxWidth = -1; // -1: no maximum
    int image = 0; // taken only with RVCF_IMAGE
    QString title;
};

struct CReportColumnEntry {
    quint32 format = 0;
    int width = -1;
    int minWidth = 0;
    int maxWidth = -1;
    int image = 0;
    QString title;

    friend bool operator==(const CReportColumnEntry&, const CReportColumnEntry&) = default;
};

// The width a column takes for a requested one: a negative width becomes
// the default, then at least the minimum and, when a maximum is set (not
// negative), at most the maximum.
int ClampColumnWidth(const CReportColumnEntry& column, int width, int defaultWidth);

} // namespace tw::reports
