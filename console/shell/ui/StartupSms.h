#pragma once
// The start-up's text messages: loads the console's GSM address book and
// lists the pass-through devices (their lines go to the caller); the
// databases, the other stores and the modules go to the neighbour that
// answers for them. UI thread only.

#include "console/shell/ui/MainFrameNeighbours.h"

namespace tw::alarms {
class SmsService;
}

namespace tw::shell {

class StartupSms final : public StartupServices {
public:
    // Both must outlive this object.
    StartupSms(alarms::SmsService& sms, StartupServices& others)
        : m_sms(sms)
        , m_others(others)
    {
    }

    bool OpenDatabase(Database database) override { return m_others.OpenDatabase(database); }
    bool AddSecurityLogin(const QString& text) override { return m_others.AddSecurityLogin(text); }
    // The address book: a missing file loads an empty book; a failed read
    // keeps the book as it was and is logged by the load.
    bool LoadStore(Store store) override;
    bool InitTapi(QStringList& lines) override;
    void RunLoadModules(QWidget* parent) override { m_others.RunLoadModules(parent); }

private:
    alarms::SmsService& m_sms;
    StartupServices& m_others;
};

} // namespace tw::shell
