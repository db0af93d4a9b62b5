#pragma once
// CCustomClassRegistry: which display shows the "current entry" of each
// integration class. Two parallel ordered lists: the names (class names as
// the store spells them) and the views registered under them. A name holds
// at most one view; a view may stand under several names.
//
// A view is known through CustomClassView, which the display grid view
// implements: its selected entry's fields and its receiver id (where
// "RegisteredMessage::DspRefresh" goes). A view unregisters itself, under
// every name it holds, before it goes, so the registry never hands out a
// view that is gone.
//
// The console owns one registry (ConsoleServices); UI thread only, no lock.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::definitions {

class CustomClassView {
public:
    virtual ~CustomClassView() = default;
    // The codes, titles and texts of the first selected entry's titled
    // columns; false (and the lists empty) when no entry is selected.
    virtual bool GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values) = 0;
    // The view's id in the console's receiver registry.
    virtual quint32 GetReceiverId() const = 0;
};

class CCustomClassRegistry {
public:
    // The view of the entry whose name equals exactly; false when none.
    bool Find(const QString& name, CustomClassView*& view) const;
    // Removes the entry of that name and appends the pair.
    void Register(const QString& name, CustomClassView& view);
    // Removes the entry whose name equals exactly.
    void UnregisterName(const QString& name);
    // Removes every entry that holds the view.
    void UnregisterView(const CustomClassView& view);

    const QStringList& GetNames() const { return m_names; }
    const QList<CustomClassView*>& GetViews() const { return m_views; }

private:
    QStringList m_names;
    QList<CustomClassView*> m_views;
};

} // namespace tw::definitions
