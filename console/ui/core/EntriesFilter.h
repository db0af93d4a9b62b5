#pragma once
// The filter pass of the pick-list dialogs: an entry passes when its
// lower-cased text contains the filter, lower-cased and trimmed of white
// space at both ends, anywhere; every entry passes an empty filter. Pure
// and thread-safe.

#include <QString>
#include <QStringList>

namespace tw::ui {

class EntriesFilter {
public:
    explicit EntriesFilter(const QString& filterText = {});

    // The filter as it is compared: lower-cased, trimmed.
    const QString& Text() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }
    bool Matches(const QString& entry) const;
    // The entries that pass, in their order.
    QStringList Apply(const QStringList& entries) const;

private:
    QString m_text;
};

} // namespace tw::ui
