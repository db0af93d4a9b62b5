#pragma once
// The message boxes the core services ask for (file failures the caller wants
// shown) and the yes/no questions of the console. The core has no widgets:
// the console program hands in a presenter that shows them over its main
// window; tests hand in one that records them and answers from a script.

#include <QString>

namespace tw {

// The answer to a question; Cancel only from a question that offers it.
enum class BoxAnswer { Yes, No, Cancel };

// How a question is shown: its icon, the button Enter presses and whether a
// Cancel button follows Yes and No. Escape and closing the box answer
// Cancel when it is offered, else No.
struct BoxButtons {
    enum class Icon { Question, Warning, Information };
    Icon icon = Icon::Question;
    BoxAnswer defaultAnswer = BoxAnswer::Yes;
    bool cancel = false;
};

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
    // Asks `text` under `caption` with Yes and No buttons (and Cancel when
    // `buttons` offers it) and returns the user's answer. UI thread only.
    virtual BoxAnswer ask(const QString& caption, const QString& text, BoxButtons buttons) = 0;
};

} // namespace tw
