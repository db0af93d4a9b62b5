#pragma once
// CHTMLDoc: the document of an HTML viewer window. It holds nothing but its
// title, the title of the page shown; a new one is empty, and it is never
// stored or loaded. UI thread only.

#include <QObject>
#include <QString>

namespace tw::html {

class CHTMLDoc final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

signals:
    void titleChanged(const QString& title);

private:
    QString m_title;
};

} // namespace tw::html
