#pragma once
// What a definitions manager takes from the console around it besides its
// kind: the waits of its save, the progress window, the archive of saved
// files and the selection pane's refresh. The composition root hands in
// the console's; tests hand in their own. UI thread only.

#include <QString>
#include <QStringList>

#include <chrono>

namespace tw::definitions {

// A wait on the user-interface thread that keeps the window messages
// flowing.
class UiPause {
public:
    virtual ~UiPause() = default;
    virtual void Pause(std::chrono::milliseconds time) = 0;
};

// The progress window of a reload or a save: a position in its range and
// the message beside the bar.
class ManagerProgress {
public:
    virtual ~ManagerProgress() = default;
    virtual void Step(int position, const QString& message) = 0;
    virtual QString GetMessage() const = 0;
    virtual void SetMessage(const QString& message) = 0;
};

// The archive that keeps a copy of every saved definition file.
class DefinitionArchive {
public:
    virtual ~DefinitionArchive() = default;
    // `user` saved the file of `owner` under `category`; false when the
    // archive did not store it (closed, or a database failure it logged).
    virtual bool ArchiveUserFile(const QString& user, const QString& owner, const QString& category,
        const QStringList& lines, ManagerProgress& progress)
        = 0;
};

// The selection pane, told when a manager stored definitions or took
// definitions that another console stored, so that its tree shows them.
class SelectionTreeRefresh {
public:
    virtual ~SelectionTreeRefresh() = default;
    virtual void RefreshTree() = 0;
    // Makes the definition of that title under the top folder `library` of
    // the category of that text ("Alarms", "Filters") the tree's selected
    // node, scrolled into view; nothing when the tree holds no such node.
    virtual void SelectItem(const QString& category, const QString& library, const QString& title) = 0;
};

} // namespace tw::definitions
