#include "console/app/ScriptPrefsCopy.h"

#include "console/app/ThreadTextCopy.h"
#include "console/settings/CPrefs.h"

#include <QMutexLocker>

namespace tw {

ScriptPrefsCopy::ScriptPrefsCopy(const settings::CPrefs& prefs)
    : m_prefs(prefs)
    , m_changed(QObject::connect(&prefs, &settings::CPrefs::changed, &prefs, [this] { follow(); }))
{
    follow();
}

ScriptPrefsCopy::~ScriptPrefsCopy()
{
    QObject::disconnect(m_changed);
}

QString ScriptPrefsCopy::GetPerlFlags() const
{
    const QMutexLocker lock(&m_lock);
    return ThreadTextCopy(m_perlFlags);
}

void ScriptPrefsCopy::follow()
{
    // The text is copied here, on the preferences' thread, and handed over
    // under the lock: a reader never copies the preference itself while it
    // is being replaced.
    const QString flags = m_prefs.GetPerlFlags();
    {
        const QMutexLocker lock(&m_lock);
        m_perlFlags = flags;
    }
    m_traceScripts.store(m_prefs.GetTraceScripts());
    m_traceOutput.store(m_prefs.GetTraceOutput());
}

} // namespace tw
