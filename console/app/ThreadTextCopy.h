#pragma once
// ThreadTextCopy: a copy of a text with a buffer of its own, for a text that
// one thread hands to another under a lock. The receiving thread never
// shares the text's data, and so never its reference count, with the giving
// thread: Qt Core is not built with ThreadSanitizer, which then could not
// see that count order the release of a buffer after the other thread's
// last use of it. Make the copy while holding the lock that guards `text`.

#include <QString>

namespace tw {

inline QString ThreadTextCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace tw
