#pragma once
// A real authorization server on loopback with the console's client logged
// on as "ann", and fixed definition services whose transport is the
// console's own (AuthSvrFileTransport over that client).

#include "console/definitions/AuthSvrFileTransport.h"
#include "console/definitions/tests/FixedServices.h"

#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/tests/LogCapture.h"

#include <QFile>

#include <memory>

#include <gtest/gtest.h>

namespace tw::definitions::test {

class DefinitionServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("ann")));
        m_log = std::make_unique<tw::test::LogCapture>();
    }
    void TearDown() override { m_log.reset(); }

    // The path of a file in the server's folder of an area.
    QString AreaFile(DefinitionArea area, const QString& fileName)
    {
        const QString areaFolder = area == kSystemArea ? QStringLiteral("System") : QStringLiteral("ann");
        return QString::fromStdString(m_bed.Server().ProgramFolder()) + QLatin1Char('/') + areaFolder + QLatin1Char('/')
            + fileName;
    }
    QByteArray ReadAreaFile(DefinitionArea area, const QString& fileName)
    {
        QFile file(AreaFile(area, fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Puts a file into an area behind the console's back.
    void WriteAreaFile(DefinitionArea area, const QString& fileName, const QStringList& lines) const
    {
        QString error;
        ASSERT_TRUE(m_client->WriteFile(area == kSystemArea, fileName, lines, error)) << error.toStdString();
    }

    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    AuthSvrFileTransport m_transport { *m_client };
    FixedServices m_fixed { &m_transport };
    CDefinitionServices& m_services = m_fixed.Services();
    // Catches what is logged after the logon.
    std::unique_ptr<tw::test::LogCapture> m_log;
};

} // namespace tw::definitions::test
