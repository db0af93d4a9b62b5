#pragma once
// A transport that only knows whose area the session is registered for:
// for tests of code that reads the registered user's name and nothing else.
// Every read and write fails.

#include "console/definitions/DefinitionFileTransport.h"

namespace tw::definitions::test {

class UserOnlyTransport final : public DefinitionFileTransport {
public:
    explicit UserOnlyTransport(QString user)
        : m_user(std::move(user))
    {
    }
    bool ReadFile(DefinitionArea, const QString&, QStringList&, QString& error, std::uint32_t& status) override
    {
        return refuse(error, status);
    }
    bool ReadFileBuffer(
        DefinitionArea, const QString&, text::CBlockStringArray&, QString& error, std::uint32_t& status) override
    {
        return refuse(error, status);
    }
    bool WriteFile(DefinitionArea, const QString&, const QStringList&, QString& error) override
    {
        std::uint32_t status = 0;
        return refuse(error, status);
    }
    QString GetUserName() const override { return m_user; }

private:
    static bool refuse(QString& error, std::uint32_t& status)
    {
        error = QStringLiteral("No files here.");
        status = 0;
        return false;
    }
    QString m_user;
};

} // namespace tw::definitions::test
