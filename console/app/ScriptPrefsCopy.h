#pragma once
// ScriptPrefsCopy: the preferences that script preparation and local Perl
// runs read (the "Perl Flags" text, the trace-scripts and trace-output
// bits), copied each time the preferences change. The preferences belong to
// the user-interface thread; the Perl and alarms threads read this copy.
//
// Create it on the preferences' thread; `prefs` must outlive it. The
// getters may run on any thread.

#include <QMetaObject>
#include <QMutex>
#include <QString>

#include <atomic>

namespace tw::settings {
class CPrefs;
}

namespace tw {

class ScriptPrefsCopy {
public:
    explicit ScriptPrefsCopy(const settings::CPrefs& prefs);
    ~ScriptPrefsCopy();
    ScriptPrefsCopy(const ScriptPrefsCopy&) = delete;
    ScriptPrefsCopy& operator=(const ScriptPrefsCopy&) = delete;

    QString GetPerlFlags() const;
    bool GetTraceScripts() const { return m_traceScripts.load(); }
    bool GetTraceOutput() const { return m_traceOutput.load(); }

private:
    void follow();

    const settings::CPrefs& m_prefs;
    QMetaObject::Connection m_changed;
    mutable QMutex m_lock;
    QString m_perlFlags; // guarded by m_lock
    std::atomic<bool> m_traceScripts { false };
    std::atomic<bool> m_traceOutput { false };
};

} // namespace tw
