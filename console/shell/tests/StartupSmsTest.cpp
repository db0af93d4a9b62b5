/*
 * Runs the start-up's SMS part against a real SmsService, with a temporary folder as its device
 * directory. StartupSms loads the address book and lists the devices itself, and leaves other
 * stores to the neighbour it was given. Results are checked both in its return values and in the
 * service behind it.
 */
#include "console/shell/ui/StartupSms.h"

#include "console/alarms/sms/SmsService.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/shell/ui/AbsentNeighbours.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tw::shell {
namespace startup_sms_test {

using definitions::kSystemArea;

class StartupSmsTest : public definitions::test::DefinitionServerFixture {
protected:
    // Declared first because the service takes its path, and StartupSms in turn takes the service.
    QTemporaryDir m_devices;
    alarms::SmsService m_sms { m_services, m_devices.path() };
    AbsentNeighbours m_absent;
    StartupSms m_startup { m_sms, m_absent };
};

TEST_F(StartupSmsTest, LoadsTheAddressBookAndListsTheDevices)
{
    WriteAreaFile(kSystemArea, QStringLiteral("GSM Address Book.txt"),
        { QStringLiteral("100 Alice"), QStringLiteral("101 +4179"), QStringLiteral("-@-") });
    EXPECT_TRUE(m_startup.LoadStore(StartupServices::GsmAddressBook));
    // The entry was written as "Alice", so the lookup ignores case.
    EXPECT_EQ(m_sms.AddressBook().Lookup(QStringLiteral("alice")), QStringLiteral("+4179"));

    // A link to /dev/null is enough to be listed as a device, and the link's name becomes the
    // device name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), m_devices.filePath(QStringLiteral("usb-Phone"))));
    QStringList lines;
    EXPECT_TRUE(m_startup.InitTapi(lines));
    EXPECT_EQ(lines,
        QStringList({ QStringLiteral("Initializing TAPI"),
            QStringLiteral("Device 0 (usb-Phone) supports passthrough access") }));
    EXPECT_EQ(m_sms.Tapi().GetPassthroughDevices(), QStringList { QStringLiteral("Modem: usb-Phone") });

    // The other stores are the neighbour's.
    EXPECT_FALSE(m_startup.LoadStore(StartupServices::TrendingDefinitions));
}

} // namespace startup_sms_test
} // namespace tw::shell
