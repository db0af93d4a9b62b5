/*
 * Posts the archive message to the main window's receiver, if one is set.
 */
#include "console/archive/ArchiveNotice.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"

namespace tw::archive {

void ArchiveNotice::Post() const
{
    // Loaded once, so the id tested for zero is the id posted to, even if SetReceiver runs
    // meanwhile.
    if (const quint32 receiver = m_receiver.load()) {
        m_receivers.post(receiver, shell::MessageRegistry::type(shell::RegisteredMessage::Archive), 0, 0);
    }
}

} // namespace tw::archive
