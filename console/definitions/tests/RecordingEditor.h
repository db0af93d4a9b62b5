#pragma once
// A record editor that notes what a store hands it for New or Edit and
// answers as the test says: the record as it came, whether it was new, the
// titles and the folders. With a title suffix set it edits the record by
// appending it to the title, an edit the store keeps on OK.

#include "console/definitions/RecordEditor.h"

#include <QString>
#include <QStringList>

namespace tw::definitions::test {

template <class Record> class RecordingEditor final : public RecordEditor<Record> {
public:
    // `answer`: true for OK, false for Cancel.
    explicit RecordingEditor(bool answer, const QString& titleSuffix = {})
        : m_answer(answer)
        , m_titleSuffix(titleSuffix)
    {
    }

    bool Run(Record& record, bool isNew, const QStringList& titles, const QStringList& folders) override
    {
        m_seen = record;
        m_wasNew = isNew;
        m_titles = titles;
        m_folders = folders;
        if (!m_titleSuffix.isEmpty())
            record.SetTitle(record.GetTitle() + m_titleSuffix);
        return m_answer;
    }

    bool m_answer;
    QString m_titleSuffix;
    Record m_seen;
    bool m_wasNew = false;
    QStringList m_titles;
    QStringList m_folders;
};

} // namespace tw::definitions::test
