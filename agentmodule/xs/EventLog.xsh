# Event-log search, and the event-log interface call by call: cursors,
# reading, backup, event sources, writing and clearing.

int
FindEventRecords(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const bool ex = frame.Alias() == 1;
    AV* const logs = frame.Array(0);
    HV* const results = frame.Hash(ex ? 9 : 8);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::eventlog::EventFilter filter;
    filter.timeRange = perl.Integer(ST(1));
    filter.source = perl.Text(ST(2));
    filter.type = perl.Integer(ST(3));
    filter.category = perl.Text(ST(4));
    filter.event = perl.Text(ST(5));
    filter.user = perl.Text(ST(6));
    filter.computer = perl.Text(ST(7));
    const std::uint32_t max = ex ? tw::quenra::eventlog::MaxRecordsFromText(perl.Text(ST(8))) : 0;
    const tw::quenra::RecordTable records = tw::quenra::eventlog::FindEventRecords(
        tw::quenra::eventlog::ModuleEventLogs().Folder(), perl.Texts(logs), filter, max,
        ex ? tw::quenra::eventlog::TimeForm::Timestamp : tw::quenra::eventlog::TimeForm::CLocale,
        ex ? 65536 : 1, std::time(nullptr));
    perl.StoreTable(results, records);
    RETVAL = static_cast<int>(records.Size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
FindEventRecordsEx2(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(6);
    AV* const status = frame.ResultArray(7);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    const std::string log = perl.Text(ST(0));
    // A first record number outside 32 bits is past every record, as -1 is
    // (the highest number).
    constexpr std::int64_t kLast = std::numeric_limits<std::uint32_t>::max();
    const std::int64_t start = perl.Integer(ST(5));
    tw::quenra::eventlog::IncrementalResult found = tw::quenra::eventlog::FindEventRecordsIncrementally(
        tw::quenra::eventlog::ModuleEventLogs().Folder(), log, perl.Integer(ST(1)),
        tw::quenra::eventlog::MaxRecordsFromText(perl.Text(ST(3))), perl.Text(ST(4)),
        static_cast<std::uint32_t>(start >= 0 && start <= kLast ? start : kLast), std::time(nullptr));
    tw::quenra::Records first { { "first", {} } };
    if (found.opened)
        first.front().fields.push_back({ log, found.firstEntry });
    perl.StoreRecords(results, first);
    perl.StoreTable(results, found.records, tw::quenra::Fill::Append);
    perl.StoreTexts(status, found.status);
    perl.SetOutput(ST(2), found.remaining);
    RETVAL = static_cast<int>(found.records.Size());
    frame.Finish();
  OUTPUT:
    RETVAL

int
GetEventLogInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const logs = frame.Array(0);
    HV* const data = frame.Hash(1);
    const tw::quenra::PerlValues perl(aTHX);
    perl.StoreRecords(data, tw::quenra::eventlog::GetEventLogInfo(
        tw::quenra::eventlog::ModuleEventLogs().Folder(), perl.Texts(logs), std::time(nullptr)));
    RETVAL = 1;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
OpenEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::eventlog::EventLogHandles& handles = tw::quenra::eventlog::ModuleEventLogs();
    const std::int64_t cursor = frame.Alias() == 1
        ? handles.OpenBackupEventLog(perl.Text(ST(1)), tw::quenra::AnsiPath(perl.Text(ST(2))))
        : handles.OpenEventLog(perl.Text(ST(1)), perl.Text(ST(2)));
    tw::quenra::PendingHandle opened(cursor, [&handles](std::int64_t handle) { handles.CloseEventLog(handle); });
    perl.SetOutput(ST(0), cursor, tw::quenra::Magic::Set);
    opened.HandedOver();
    RETVAL = cursor != 0;
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ReadEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3, 4, 5, 6, 7, 8 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::eventlog::ReadRecord record;
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().ReadEventLog(perl.Integer(ST(0)),
        static_cast<std::uint32_t>(perl.Integer(ST(1))), perl.Integer(ST(2)), record);
    if (RETVAL) {
        perl.SetOutput(ST(3), record.header);
        perl.SetOutput(ST(4), record.sourceName);
        perl.SetOutput(ST(5), record.computerName);
        perl.SetOutput(ST(6), record.sid);
        perl.SetOutput(ST(7), record.data);
        perl.SetOutput(ST(8), record.strings);
    }
    frame.Finish();
  OUTPUT:
    RETVAL

bool
CloseEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().CloseEventLog(perl.Integer(ST(0)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
BackupEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().BackupEventLog(
        perl.Integer(ST(0)), tw::quenra::AnsiPath(perl.Text(ST(1))));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetNumberOfEventLogRecords(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::eventlog::EventLogHandles& handles = tw::quenra::eventlog::ModuleEventLogs();
    std::uint32_t number = 0;
    RETVAL = frame.Alias() == 1 ? handles.GetOldestEventLogRecord(perl.Integer(ST(0)), number)
                     : handles.GetNumberOfEventLogRecords(perl.Integer(ST(0)), number);
    if (RETVAL)
        perl.SetOutput(ST(1), std::int64_t(number), tw::quenra::Magic::Set);
    frame.Finish();
  OUTPUT:
    RETVAL

IV
RegisterEventSource(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().RegisterEventSource(perl.Text(ST(0)), perl.Text(ST(1)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
DeregisterEventSource(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().DeregisterEventSource(perl.Integer(ST(0)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
WriteEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const strings = frame.Array(5);
    const tw::quenra::PerlValues perl(aTHX);
    tw::quenra::PerlOutput output(aTHX);
    // The insertion strings are ANSI texts: the log holds them in UTF-8.
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().WriteEventLog(perl.Text(ST(0)), perl.Text(ST(1)),
        perl.Text(ST(2)), perl.Integer(ST(3)), perl.Integer(ST(4)), tw::quenra::AnsiToUtf8(perl.Texts(strings)),
        output);
    frame.Finish();
  OUTPUT:
    RETVAL

int
ClearEventLog(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::eventlog::ModuleEventLogs().ClearEventLog(
        perl.Text(ST(0)), tw::quenra::AnsiPath(perl.Text(ST(1))), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL
