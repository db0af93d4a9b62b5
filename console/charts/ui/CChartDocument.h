#pragma once
// CChartDocument: the document of a chart window. The chart's data and
// settings belong to its view; the document knows only the path of the
// chart file the window shows, and it is never stored or loaded. UI thread
// only.

#include <QObject>
#include <QString>

namespace tw::charts {

class CChartDocument final : public QObject {
public:
    using QObject::QObject;

    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

private:
    QString m_pathName;
};

} // namespace tw::charts
