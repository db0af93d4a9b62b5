#pragma once
// WizardEditor: the editor a definition list runs for New and Edit (its
// kind's RecordEditor): the kind's wizard over `parent` on the record, with
// the list's titles and folders and overwriting not allowed; on OK the
// wizard's result takes the record's place. The filter sheet and the alarm
// wizard are registered this way. UI thread only.

#include "console/definitions/RecordEditor.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace tw::alarms {

// `Wizard` is made as (parent, record, isNew, titles, folders, allowOverwrite,
// context) and answers GetDefinition.
template <class Wizard, class Record, class Context>
class WizardEditor final : public definitions::RecordEditor<Record> {
public:
    // `parent` may go before the editor; the wizard then has no parent.
    // What the context refers to must outlive the editor.
    WizardEditor(QWidget* parent, Context context)
        : m_parent(parent)
        , m_context(std::move(context))
    {
    }

    bool Run(Record& record, bool isNew, const QStringList& titles, const QStringList& folders) override
    {
        Wizard wizard(m_parent.data(), record, isNew, titles, folders, false, m_context);
        if (wizard.exec() != QDialog::Accepted)
            return false;
        record = wizard.GetDefinition();
        return true;
    }

private:
    QPointer<QWidget> m_parent;
    Context m_context;
};

} // namespace tw::alarms
