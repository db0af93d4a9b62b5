#pragma once
// The base of every record that travels with a registered message (agent
// replies, status reports, work items). A record belongs to the event that
// carries it until a receiver takes it, so it is freed exactly once whether
// the message is handled, dropped or never delivered.

namespace tw::shell {

class MessageRecord {
public:
    MessageRecord() = default;
    MessageRecord(const MessageRecord&) = delete;
    MessageRecord& operator=(const MessageRecord&) = delete;
    virtual ~MessageRecord() = default;
};

} // namespace tw::shell
