#pragma once
// The message boxes the core services ask for (file failures the caller wants
// shown). The core has no widgets: the console program hands in a presenter
// that shows them over its main window; tests hand in one that records them.

#include <QString>

namespace tw {

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows `text` under `caption` with a warning icon and returns once the
    // user has closed the box. UI thread only.
    virtual void showWarning(const QString& caption, const QString& text) = 0;
    // The same with an error icon, for failures that end what was started.
    virtual void showError(const QString& caption, const QString& text) = 0;
    // The same with an information icon, for work that ended well.
    virtual void showInformation(const QString& caption, const QString& text) = 0;
};

} // namespace tw
