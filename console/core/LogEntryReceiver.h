#pragma once
// The object the diagnostic log posts its entries to (the main window's
// receiver of "RegisteredMessage::LogEntry"). It lives on the thread that
// shows the entries; each posted entry reaches the handler there, in the
// order of posting, and the handler owns it.
//
// The shell creates one receiver (a child of its main window), hands it to
// the log with SetLogEntryReceiver and sets the log window ready; the entries
// queued during start-up are then handed over once, before any later entry.

#include "console/core/LogEntry.h"
#include "console/messages/MessageMap.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tw {

class LogEntryReceiver final : public QObject {
public:
    using Handler = std::function<void(std::unique_ptr<CLogEntry>)>;

    explicit LogEntryReceiver(Handler handler, QObject* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void OnLogEntry(std::unique_ptr<CLogEntry> entry);

    Handler m_handler;
    shell::MessageMap m_messages { this };
};

} // namespace tw
