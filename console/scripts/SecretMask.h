#pragma once
// SecretMask: the secret values of one script run (password input fields)
// and the copies of a script that may be shown, logged or traced, with
// every written form of each secret (as typed, and its Perl, shell, DCL and
// CL forms) replaced by "********". The scripts that go to agents or to
// Perl keep the values unchanged. A plain value; one thread at a time.

#include <QStringList>

namespace tw::scripts {

class SecretMask {
public:
    static constexpr const char* kMask = "********";

    // Adds the value and its quoted forms; an empty value is ignored.
    void Add(const QString& value);
    bool IsEmpty() const { return m_forms.isEmpty(); }
    // A copy of the lines with every secret form masked.
    QStringList Apply(const QStringList& lines) const;
    QString Apply(const QString& line) const;

private:
    QStringList m_forms; // longest first
};

} // namespace tw::scripts
