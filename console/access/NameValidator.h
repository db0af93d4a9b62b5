#pragma once
// CNameValidator: the character check of the names the console's dialogs
// take (account names and others): letters and digits of any script, "$",
// "_", "-" and blank. The first other character shows a warning box, "The
// <label> may contain a-z, A-Z, 0-9, _, -, space, and $ only.", with the
// label as caption. An empty name passes.

#include <QString>

namespace tw {
class MessageBoxPresenter;
}

namespace tw::access {

class CNameValidator {
public:
    // `messageBoxes` must outlive the validator.
    CNameValidator(const QString& name, const QString& label, MessageBoxPresenter& messageBoxes);

    bool Validate() const;

private:
    QString m_name;
    QString m_label;
    MessageBoxPresenter& m_messageBoxes;
};

} // namespace tw::access
