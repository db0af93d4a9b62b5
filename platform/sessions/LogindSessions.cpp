/*
 * Asks systemd-logind for the login sessions and ends one on request. Each public call opens a bus
 * connection, makes its method call on it and turns the outcome into a Result or Status. Listing
 * then needs three more property reads per session on the same connection, so the list is not one
 * snapshot: a session may end between the listing and the reads. The unique_ptr aliases and
 * BusError release what sd-bus hands out on every return path.
 */
#include "platform/sessions/LogindSessions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <systemd/sd-bus.h>

#include "platform/winerror/WinErrorCodes.h"

namespace tw::sessions {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// Flushes before closing, so that messages still queued on the connection are sent.
struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

// The bus error of a failed call, freed when it goes.
class BusError {
public:
    ~BusError() { sd_bus_error_free(&m_error); }
    sd_bus_error* get() { return &m_error; }
    bool isSet() const { return sd_bus_error_is_set(&m_error) != 0; }
    // Prefers the message of the bus error. A failure that left none is described by `result`, a
    // negative errno as sd-bus returns it, hence the sign change.
    std::string text(int result) const
    {
        return m_error.message != nullptr ? std::string(m_error.message) : std::string(std::strerror(-result));
    }
    bool named(const char* name) const { return sd_bus_error_has_name(&m_error, name) != 0; }

private:
    sd_bus_error m_error = SD_BUS_ERROR_NULL;
};

Status unavailable(const std::string& what)
{
    return Status::error("logind: " + what, int(winerror::ERROR_SERVICE_NOT_ACTIVE));
}

Result<Bus> openBus()
{
    sd_bus* bus = nullptr;
    const int result = sd_bus_open_system(&bus);
    if (result < 0)
        return unavailable(std::string("no system bus: ") + std::strerror(-result));
    return Bus(bus);
}

// Reads one property of the session object at `path`. A failed read gives an empty text rather
// than an error, so a session that vanished after the listing does not fail the whole list; its
// state then becomes Unknown.
std::string stringProperty(sd_bus* bus, const char* path, const char* name)
{
    BusError error;
    char* value = nullptr;
    if (sd_bus_get_property_string(bus, kService, path, kSession, name, error.get(), &value) < 0)
        return {};
    std::string text = value != nullptr ? value : "";
    // sd-bus allocates the value for the caller, who must free it; the copy above is what outlives
    // it.
    std::free(value);
    return text;
}

SessionState stateOf(const std::string& state)
{
    if (state == "active")
        return SessionState::Active;
    if (state == "online")
        return SessionState::Online;
    if (state == "closing")
        return SessionState::Closing;
    return SessionState::Unknown;
}

} // namespace

Result<std::vector<SessionInfo>> LogindSessions::ListSessions()
{
    auto bus = openBus();
    if (!bus)
        return bus.status();
    BusError error;
    sd_bus_message* reply = nullptr;
    int result
        = sd_bus_call_method(bus->get(), kService, kManagerPath, kManager, "ListSessions", error.get(), &reply, "");
    if (result < 0)
        return unavailable("ListSessions: " + error.text(result));
    // Owns the reply from here on. It is declared after `bus`, so it is released before the
    // connection. The pointers read below point into this message and must be copied if they are
    // to outlive it.
    const Message owned(reply);
    // Each array element holds the session id as text, the user id, the user name, the seat and
    // the object path.
    result = sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(susso)");
    if (result < 0)
        return unavailable(std::string("ListSessions reply: ") + std::strerror(-result));
    std::vector<SessionInfo> sessions;
    const char* id = nullptr;
    std::uint32_t uid = 0;
    const char* user = nullptr;
    const char* seat = nullptr;
    const char* path = nullptr;
    // The read returns a positive number for an element, 0 at the end of the array and a negative
    // errno on failure, which is why `result` is checked again after the loop.
    while ((result = sd_bus_message_read(reply, "(susso)", &id, &uid, &user, &seat, &path)) > 0) {
        SessionInfo session;
        const std::string_view text(id);
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), session.id);
        // The whole id must be a number that fits 32 bits: "c1" fails at its first character,
        // "12a" stops before the end, and "4294967296" is out of range. Such a session is skipped
        // and the listing goes on.
        if (failure != std::errc() || end != text.data() + text.size())
            continue;
        session.user = user;
        session.tty = stringProperty(bus->get(), path, "TTY");
        session.remoteHost = stringProperty(bus->get(), path, "RemoteHost");
        session.state = stateOf(stringProperty(bus->get(), path, "State"));
        sessions.push_back(std::move(session));
    }
    if (result < 0)
        return unavailable(std::string("ListSessions reply: ") + std::strerror(-result));
    return sessions;
}

Status LogindSessions::TerminateSession(std::uint32_t id)
{
    auto bus = openBus();
    if (!bus)
        return bus.status();
    BusError error;
    // logind's ids are texts, so the number goes out in decimal, the same form ListSessions
    // parses.
    const std::string text = std::to_string(id);
    const int result = sd_bus_call_method(
        bus->get(), kService, kManagerPath, kManager, "TerminateSession", error.get(), nullptr, "s", text.c_str());
    if (result >= 0)
        return Status::ok();
    // The error names set apart an unknown id and a missing right; what matches neither is
    // reported as the service being unavailable.
    if (error.named("org.freedesktop.login1.NoSuchSession"))
        return Status::error("logind: no session " + text, int(winerror::ERROR_INVALID_PARAMETER));
    if (error.named(SD_BUS_ERROR_ACCESS_DENIED)
        || error.named("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return Status::error("logind: " + error.text(result), int(winerror::ERROR_ACCESS_DENIED));
    return unavailable("TerminateSession: " + error.text(result));
}

} // namespace tw::sessions
