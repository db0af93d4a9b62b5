/*
 * Makes up the answers with which a fake agent poses as a computer of a chosen platform. A type
 * word is looked up in a fixed table of descriptive strings. The machine information and the
 * sample events both draw on the row found, so the two agree about the platform, while the
 * connection row does not depend on it. The caller passes in the time, which fixes the ages of the
 * events and of the connection.
 */
#include "agent/fake/FakePlatforms.h"

#include "agent/fake/FakeAgent.h"

namespace tw::agent::fake {
namespace fake_platforms {

// Points at string literals, which live as long as the program, so a row can be returned and
// copied by value.
struct Platform {
    const char* operatingSystem;
    const char* hardware;
    const char* version;
    const char* log;
    const char* source;
};

Platform platformOf(std::uint32_t typeWord)
{
    switch (typeWord & 0xFFF) {
    // The switch value keeps only the low twelve bits, so 0x30008004 is looked up as 0x004. A
    // label with higher bits could not match, hence the same mask here.
    case kWordWindowsNt & 0xFFF:
        return { "Windows NT 4.0 (Build 1381: Service Pack 6)", "x86 Family 6, 2 processors", "KOR Agent 3.2 for NT",
            "Application", "Service Control Manager" };
    case kWordVms:
        return { "OpenVMS V7.3-2", "AlphaServer ES40, 4 processors", "KOR Agent 3.2 for VMS", "OPERATOR", "OPCOM" };
    case kWordAs400:
        return { "OS/400 V5R2M0", "iSeries 820, 2 processors", "KOR Agent 3.2 for AS/400", "QHST", "QSYSOPR" };
    case kWordMvs:
        return { "z/OS 1.4", "zSeries 900, 3 processors", "KOR Agent 3.2 for MVS", "SYSLOG", "JES2" };
    case kWordTandem:
        return { "NonStop Kernel G06.24", "NonStop S7600, 8 processors", "KOR Agent 3.2 for Tandem", "EMS", "$ZLOG" };
    default:
        return { "Linux 6.1", "x86_64, 4 processors", "KOR Agent 3.2 for UNIX", "syslog", "kernel" };
    }
}

} // namespace fake_platforms

MachineInfo FakeMachineInfo(
    std::uint32_t typeWord, const std::string& computer, std::uint32_t connection, SystemTime now)
{
    const fake_platforms::Platform platform = fake_platforms::platformOf(typeWord);
    MachineInfo info;
    info.computer = computer;
    info.timeZone = TimeZoneText(now);
    info.localTime = LocalTimeParts(now);
    info.systemInfo = { platform.operatingSystem, platform.hardware, platform.version, "fake agent", "Jan 01 2004" };
    info.socket = connection;
    return info;
}

std::vector<FakeEvent> FakeEvents(std::uint32_t typeWord, const std::string& computer, SystemTime now)
{
    const fake_platforms::Platform platform = fake_platforms::platformOf(typeWord);
    const auto seconds = std::uint32_t(std::chrono::system_clock::to_time_t(now));
    std::vector<FakeEvent> events;
    const std::uint16_t types[] = { eventlog::kInformation, eventlog::kWarning, eventlog::kError };
    for (std::uint32_t i = 0; i < 3; ++i) {
        eventlog::NewEvent event;
        // The oldest event comes first: for i = 0, 1, 2 the age is 180, 120 and 60 seconds, and
        // the event numbers are 100, 101 and 102.
        event.timeGenerated = seconds - 60 * (3 - i);
        event.eventId = 100 + i;
        event.type = types[i];
        event.sourceName = platform.source;
        event.computerName = computer;
        event.strings = { "fake event " + std::to_string(i + 1) };
        // One byte of value 1, 2 or 3, not a digit character.
        event.data = std::string(1, char(i + 1));
        events.push_back({ platform.log, std::move(event) });
    }
    return events;
}

SessionRow FakeConnection(
    std::uint32_t number, const std::string& title, SystemTime now, std::chrono::steady_clock::time_point steadyNow)
{
    SessionRow row;
    row.number = number;
    row.address = "127.0.0.1";
    row.port = 49152;
    // Connecting is told in wall-clock time and the last request in steady time; the two cannot be
    // subtracted from each other.
    row.connectedAt = now - std::chrono::minutes(1);
    row.lastRequest = steadyNow;
    row.computer = "CONSOLE1";
    row.username = "operator";
    row.title = title;
    row.handshaken = true;
    return row;
}

} // namespace tw::agent::fake
