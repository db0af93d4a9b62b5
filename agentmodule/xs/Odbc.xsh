# ODBC database wrappers, ODBC record reading, and the options cache of the
# authorization server.

bool
ODBCDefineDSNAccess(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCDefineDSNAccess(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCCreateTable(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const columns = frame.Array(3);
    frame.Outputs({ 4, 5 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    std::string sql;
    RETVAL = tw::quenra::odbc::ODBCCreateTable(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Texts(columns), error, sql);
    perl.SetOutput(ST(4), error);
    perl.SetOutput(ST(5), sql);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCAddRecord(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(3);
    AV* const values = frame.Array(4);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    // The library writes a line of its own to standard output when the record
    // is refused: what the script printed goes first.
    tw::quenra::PerlOutput(aTHX).Flush();
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCAddRecord(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Texts(fields), perl.Texts(values), error);
    perl.SetOutput(ST(5), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCCopyDatabase(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCCopyDatabase(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Integer(ST(2)) != 0 ? 1 : 0, error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCListDataSources(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector sources;
    RETVAL = tw::quenra::odbc::ODBCListDataSources(perl.Text(ST(0)), sources, error);
    if (sources.cleared())
        perl.StoreRecords(results, sources.records());
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCListTables(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector tables;
    RETVAL = tw::quenra::odbc::ODBCListTables(perl.Text(ST(0)), perl.Text(ST(1)), tables, error);
    if (tables.cleared())
        perl.StoreRecords(results, tables.records());
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCListColumns(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(3);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector columns;
    RETVAL = tw::quenra::odbc::ODBCListColumns(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), columns, error);
    if (columns.cleared())
        perl.StoreRecords(results, columns.records());
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCSQLGetTypeInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const report = frame.ResultArray(2);
    const tw::quenra::PerlValues perl(aTHX);
    std::vector<std::string> lines;
    RETVAL = tw::quenra::odbc::ODBCSQLGetTypeInfo(perl.Text(ST(0)), perl.Text(ST(1)), lines);
    perl.StoreTexts(report, lines);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCExecuteSQL(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCExecuteSQL(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), error);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCDeleteAllRecordsFromTable(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCDeleteAllRecordsFromTable(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCDeleteFromTableByField(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const values = frame.Array(4);
    frame.Outputs({ 5 });
    const tw::quenra::PerlValues perl(aTHX);
    // The library writes a line of its own to standard output when the
    // delete fails: what the script printed goes first.
    tw::quenra::PerlOutput(aTHX).Flush();
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCDeleteFromTableByField(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), perl.Texts(values), error);
    perl.SetOutput(ST(5), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCUpdateRecords(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.Array(4);
    AV* const values = frame.Array(5);
    frame.Outputs({ 6 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCUpdateRecords(frame.Alias(), perl.Text(ST(0)), perl.Text(ST(1)),
        perl.Text(ST(2)), perl.Text(ST(3)), perl.Texts(fields), perl.Texts(values), error);
    perl.SetOutput(ST(6), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCRecordExists(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 4 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::ODBCRecordExists(
        perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)), perl.Text(ST(3)), error);
    perl.SetOutput(ST(4), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCGetDSNInfo(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const fields = frame.ResultArray(1);
    AV* const values = frame.ResultArray(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    std::vector<std::string> labels;
    std::vector<std::string> texts;
    RETVAL = tw::quenra::odbc::ODBCGetDSNInfo(perl.Text(ST(0)), labels, texts, error);
    perl.StoreTexts(fields, labels);
    perl.StoreTexts(values, texts);
    perl.SetOutput(ST(3), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCAllRecords(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(5);
    frame.Outputs({ 6 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector records;
    RETVAL = tw::quenra::odbc::ODBCAllRecords(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
        perl.Text(ST(3)), perl.Text(ST(4)), records, error);
    if (records.cleared())
        perl.StoreRecords(results, records.records());
    perl.SetOutput(ST(6), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
ODBCAllRecordsEx(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(6);
    frame.Outputs({ 7 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector records;
    RETVAL = tw::quenra::odbc::ODBCAllRecordsEx(perl.Text(ST(0)), perl.Text(ST(1)), perl.Text(ST(2)),
        perl.Text(ST(3)), perl.Text(ST(4)), perl.Text(ST(5)), records, error);
    if (records.cleared())
        perl.StoreRecords(results, records.records());
    perl.SetOutput(ST(7), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrAddrPort(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    const tw::quenra::PerlValues perl(aTHX);
    RETVAL = tw::quenra::odbc::KORAuthSvrAddrPort(perl.Text(ST(0)), perl.Text(ST(1)));
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrDisconnect(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    RETVAL = tw::quenra::odbc::KORAuthSvrDisconnect();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsCacheWrite(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const data = frame.Array(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsCacheWrite(perl.Text(ST(0)), perl.Texts(data), error);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsCacheRead(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const data = frame.ResultArray(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    std::vector<std::string> lines;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsCacheRead(perl.Text(ST(0)), lines, error);
    perl.StoreTexts(data, lines);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsCreateFolder(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsCreateFolder(perl.Text(ST(0)), error);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsDeleteFile(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsDeleteFile(perl.Text(ST(0)), error);
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsListFiles(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(0);
    frame.Outputs({ 1 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::odbc::RecordsCollector files;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsListFiles(files, error);
    if (files.cleared())
        perl.StoreRecords(results, files.records());
    perl.SetOutput(ST(1), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsStatFile(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    HV* const results = frame.Hash(1);
    frame.Outputs({ 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string error;
    tw::quenra::Record fields;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsStatFile(perl.Text(ST(0)), fields, error);
    perl.StoreFields(results, fields);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL

bool
KORAuthSvrOptionsCacheFetch(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 1, 2 });
    const tw::quenra::PerlValues perl(aTHX);
    std::string localfile;
    std::string error;
    RETVAL = tw::quenra::odbc::KORAuthSvrOptionsCacheFetch(perl.Text(ST(0)), localfile, error);
    perl.SetOutput(ST(1), localfile);
    perl.SetOutput(ST(2), error);
    frame.Finish();
  OUTPUT:
    RETVAL
