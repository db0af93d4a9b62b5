#pragma once
// Message boxes asked for by the core services (file failures the caller
// wants shown). The core has no widgets: the user interface installs the
// presenter at start-up, which shows a warning box owned by the main window.
// Without a presenter nothing is shown; the failure is in the log already.

#include <QString>

#include <functional>

namespace tw {

using WarningBoxPresenter = std::function<void(const QString& caption, const QString& text)>;

// Installs the presenter (an empty one removes it). Call once, on the
// user-interface thread, before the boxes can be asked for.
void SetWarningBoxPresenter(WarningBoxPresenter presenter);
// Shows `text` under `caption` with a warning icon through the presenter.
void ShowWarningBox(const QString& caption, const QString& text);

} // namespace tw
