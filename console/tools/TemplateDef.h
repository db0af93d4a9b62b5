#pragma once
// CTemplateDef: a named, saved set of input-field values: per field its
// code, page, label, type and value (CTemplateField), kept as the texts they
// were saved with. A plain value; copies are deep.

#include <QList>
#include <QString>

namespace tw::tools {

struct CTemplateField {
    QString code;
    QString page;
    QString label;
    QString type;
    QString value;

    bool operator==(const CTemplateField&) const = default;
};

class CTemplateDef {
public:
    CTemplateDef() = default;
    // A template without fields.
    CTemplateDef(const QString& title, const QString& description, const QString& folder)
        : m_title(title)
        , m_description(description)
        , m_folder(folder)
    {
    }

    void AddField(
        const QString& code, const QString& page, const QString& label, const QString& type, const QString& value)
    {
        m_fields.append(CTemplateField { code, page, label, type, value });
    }
    void AddField(const CTemplateField& field) { m_fields.append(field); }

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetDescription() const { return m_description; }
    void SetDescription(const QString& description) { m_description = description; }
    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QList<CTemplateField>& GetFields() const { return m_fields; }

    bool operator==(const CTemplateDef&) const = default;

private:
    QString m_title;
    QString m_description;
    QString m_folder;
    QList<CTemplateField> m_fields;
};

} // namespace tw::tools
