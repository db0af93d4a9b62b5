# The ODBC functions on a SQLite data source of a private ODBC configuration,
# and the options-cache functions where no server answers.
use strict;
use warnings;
use File::Temp qw(tempdir);
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder);
use Test::More;
use Test::LeakTrace;

my $folder;
BEGIN {
    $folder = tempdir(CLEANUP => 1);
    mkdir("$folder/home") or die "home: $!";
    open(my $drivers, '>', "$folder/odbcinst.ini") or die "odbcinst.ini: $!";
    print $drivers "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nThreading=2\n";
    close($drivers);
    open(my $sources, '>', "$folder/odbc.ini") or die "odbc.ini: $!";
    print $sources "[perl_test]\nDriver=SQLite3\nDatabase=$folder/test.db\n";
    close($sources);
    $ENV{ODBCSYSINI} = $folder;
    $ENV{ODBCINI} = "$folder/home/.odbc.ini";
    $ENV{HOME} = "$folder/home";
    $ENV{TMPDIR} = $folder;
}
use Quenra;

my $dsn = 'perl_test';
my ($error, $sql) = ('old', 'old');

sub rows {
    my %records;
    Quenra::ODBCAllRecords($dsn, '', 'SELECT Name, Size FROM People ORDER BY rowid', '', 'none', \%records, $error)
        or die $error;
    return join(' ', map { "$records{$_}{'[Name]'}=$records{$_}{'[Size]'}" } sort { $a <=> $b } keys %records);
}

ok(Quenra::ODBCCreateTable($dsn, '', 'People', [ 'Name=VARCHAR=40', 'Size=INTEGER' ], $error, $sql), 'table');
like($sql, qr/^CREATE TABLE "People"/, 'the statement run');
ok(Quenra::ODBCCreateTable($dsn, '', 'people', [ 'Name=VARCHAR=40' ], $error, $sql), 'existing table');
is($sql, '', 'no statement for an existing table');

# Record changes: [ name, call, result, error, rows after ].
my @cases = (
    [ 'records separated by an empty pair',
      sub { Quenra::ODBCAddRecord($dsn, '', 'People', [ 'Name', 'Size', '', 'Name', 'Size', '', 'Name', 'Size' ],
            [ 'x', 5, '', 'y', 5, '', 'z', 6 ], $error) }, 1, '', 'x=5 y=5 z=6' ],
    [ 'fields and values of different lengths',
      sub { Quenra::ODBCAddRecord($dsn, '', 'People', [ 'Name', 'Size' ], [ 'w' ], $error) }, '',
      'Number of fields and values not the same.', 'x=5 y=5 z=6' ],
    [ 'ODBCUpdateRecords changes the first record',
      sub { Quenra::ODBCUpdateRecords($dsn, '', 'People', 'Size = 5', [ 'Name' ], [ 'u' ], $error) }, 1, '',
      'u=5 y=5 z=6' ],
    [ 'ODBCUpdateFirstRecord changes the first record',
      sub { Quenra::ODBCUpdateFirstRecord($dsn, '', 'People', 'Size = 5', [ 'Name' ], [ 'v' ], $error) }, 1, '',
      'v=5 y=5 z=6' ],
    [ 'ODBCUpdateAllRecords changes every selected record',
      sub { Quenra::ODBCUpdateAllRecords($dsn, '', 'People', 'Size = 5', [ 'Name' ], [ 't' ], $error) }, 1, '',
      't=5 t=5 z=6' ],
    [ 'delete by field, one record per value',
      sub { Quenra::ODBCDeleteFromTableByField($dsn, '', 'People', 'Size', [ 5 ], $error) }, 1, '', 't=5 z=6' ],
    [ 'a record exists',
      sub { Quenra::ODBCRecordExists($dsn, '', 'People', 'Size = 6', $error) }, 1, '', 't=5 z=6' ],
    [ 'no record exists',
      sub { Quenra::ODBCRecordExists($dsn, '', 'People', 'Size = 9', $error) }, '', 'No records found', 't=5 z=6' ],
    [ 'a statement error',
      sub { Quenra::ODBCExecuteSQL($dsn, '', 'DELETE FROM Nowhere', $error) }, '', qr/^SQL Error - \[/, 't=5 z=6' ],
    # A text with a NUL byte: the library would read it only up to the NUL,
    # and a record or value list would take the rest as further entries.
    [ 'a statement with a NUL byte',
      sub { Quenra::ODBCExecuteSQL($dsn, '', "DELETE FROM People\0 WHERE Size = 9", $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'a filter with a NUL byte',
      sub { Quenra::ODBCDeleteAllRecordsFromTable($dsn, '', 'People', "\0Size = 9", $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'a value with a NUL byte',
      sub { Quenra::ODBCAddRecord($dsn, '', 'People', [ 'Name' ], [ "w\0Size=9" ], $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'an update filter with a NUL byte',
      sub { Quenra::ODBCUpdateAllRecords($dsn, '', 'People', "\0Size = 9", [ 'Name' ], [ 's' ], $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'a value to delete with a NUL byte',
      sub { Quenra::ODBCDeleteFromTableByField($dsn, '', 'People', 'Size', [ "9\0" . "6" ], $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'an existence filter with a NUL byte',
      sub { Quenra::ODBCRecordExists($dsn, '', 'People', "Size = 6\0 AND Size = 9", $error) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
    [ 'a table with a NUL byte',
      sub { Quenra::ODBCCreateTable($dsn, '', "People\0x", [ 'Name=VARCHAR=40' ], $error, $sql) }, '',
      'A text holds a NUL byte.', 't=5 z=6' ],
);
for my $case (@cases) {
    my ($name, $call, $result, $expected, $after) = @$case;
    $error = 'old';
    is($call->() ? 1 : '', $result, "$name: result");
    ref $expected ? like($error, $expected, "$name: error") : is($error, $expected, "$name: error");
    is(rows(), $after, "$name: rows");
}

my %records = (stale => 1);
my %tables = (earlier => { type => 'kept' });
ok(Quenra::ODBCAllRecords($dsn, '', 'People', '', '[Name]', \%records, $error), 'all records');
is_deeply(\%records, { t => { '[Name]' => 't', '[Size]' => 5 }, z => { '[Name]' => 'z', '[Size]' => 6 } },
    'records keyed by a column');
ok(Quenra::ODBCAllRecordsEx($dsn, '', 'People', '', '[Name]', '0', \%records, $error), 'none');
is_deeply(\%records, {}, 'a max of 0 stores no record');
ok(Quenra::ODBCAllRecordsEx($dsn, '', 'People', '', '[Name]', '1', \%records, $error), 'one');
is_deeply([ keys %records ], [ 't' ], 'a max of 1 stores the first record');
ok(Quenra::ODBCAllRecordsEx($dsn, '', 'People', '', '[Name]', '2', \%records, $error), 'both');
is_deeply([ sort keys %records ], [ 't', 'z' ], 'a max of the record count stores every record');
ok(!Quenra::ODBCAllRecords('no_such_source', '', 'People', '', '[Name]', \%records, $error), 'no source');
is_deeply(\%records, {}, 'a failed read leaves the hash empty');
like($error, qr/Error opening DSN/, 'the open failure');
%records = (stale => 1);
ok(!Quenra::ODBCAllRecords("$dsn\0x", '', 'People', '', '[Name]', \%records, $error), 'a source with a NUL byte');
is_deeply([ \%records, $error ], [ {}, 'A text holds a NUL byte.' ], 'is not read');
ok(!Quenra::ODBCListTables("$dsn\0x", '', \%tables, $error), 'nor listed');
is($error, 'A text holds a NUL byte.', 'said so');

ok(!Quenra::ODBCListTables('no_such_source', '', \%tables, $error), 'tables of no source');
is_deeply(\%tables, { earlier => { type => 'kept' } }, 'a failed listing keeps the hash');
ok(Quenra::ODBCListTables($dsn, '', \%tables, $error), 'tables');
is_deeply([ sort keys %tables ], [ 'People' ], 'a listing replaces the hash');
is($tables{People}{type}, 'TABLE', 'table type');

my %columns;
ok(Quenra::ODBCListColumns($dsn, '', 'People', \%columns, $error), 'columns');
is($columns{Name}{column_size}, 40, 'column size');
my %sources;
ok(Quenra::ODBCListDataSources('system', \%sources, $error), 'data sources');
is_deeply($sources{$dsn}, { driver => 'SQLite3' }, 'the driver of the data source');
is($error, '::SQLDataSources() error 100', 'the library text stays after success');
ok(!Quenra::ODBCListDataSources('other', \%sources, $error), 'another kind');
is($error, 'Type must be "user" or "system".', 'the kind is refused');

my (@labels, @values);
ok(Quenra::ODBCGetDSNInfo($dsn, \@labels, \@values, $error), 'information');
is(scalar(@labels), 19, 'nineteen labels');
is(scalar(@values), 19, 'nineteen values');
my @report = ('old');
ok(Quenra::ODBCSQLGetTypeInfo($dsn, '', \@report), 'type report');
is($report[0], "Data type information for DSN: $dsn", 'report title');
is($report[-1], 'Finished.', 'report end');

# Characters of two, three and four UTF-8 bytes in the statement text itself
# reach the database as the same characters, stored as UTF-8.
my @texts = ("caf\xC3\xA9", "Stra\xC3\x9Fe", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80");
ok(Quenra::ODBCExecuteSQL($dsn, '', 'CREATE TABLE Words (Id INTEGER, Word TEXT)', $error), 'words table');
for my $id (0 .. $#texts) {
    ok(Quenra::ODBCExecuteSQL($dsn, '', "INSERT INTO Words VALUES ($id, '$texts[$id]')", $error), "word $id: insert")
        or diag($error);
}
my %words;
ok(Quenra::ODBCAllRecords($dsn, '', 'SELECT Id, Word, hex(Word) AS Hex FROM Words', '', '[Id]', \%words, $error),
    'words read');
for my $id (0 .. $#texts) {
    is($words{$id}{'[Word]'}, $texts[$id], "word $id: read back");
    is($words{$id}{'[Hex]'}, uc(unpack('H*', $texts[$id])), "word $id: stored as UTF-8");
}

open(my $old, '>', "$folder/copy.db") or die "copy.db: $!";
print $old 'old';
close($old);
ok(Quenra::ODBCCopyDatabase("$folder/test.db", "$folder/copy.db", 0, $error), 'copy onto an existing file');
is($error, 'File exists, not overwritten.', 'the existing file is kept');
ok(Quenra::ODBCCopyDatabase("$folder/test.db", "$folder/copy.db", 1, $error), 'copy replacing it');
is(-s "$folder/copy.db", -s "$folder/test.db", 'the copy');

# An empty source copies the empty template database, which the module
# carries beside its libraries, also where perl's own folder has none.
ok(Quenra::ODBCCopyDatabase('', "$folder/template/empty.db", 0, $error), 'copy of the template') or diag($error);
open(my $empty, '<:raw', "$folder/template/empty.db") or die "empty.db: $!";
read($empty, my $header, 16);
close($empty);
is($header, "SQLite format 3\0", 'the template is an SQLite database');

# A port past 65535 is no port: 72500 does not name port 6964.
# The line the library writes when a change fails comes after what the
# script printed before the call, also on a pipe, where the script's lines
# wait in its buffer: [ name, call, the library's line ].
ok(Quenra::ODBCExecuteSQL($dsn, '', q{CREATE TABLE Strict (Name VARCHAR(40) CHECK (Name <> 'q'))}, $error),
    'a table that refuses a value');
for my $case (
    [ 'a refused record', q{Quenra::ODBCAddRecord($ARGV[0], '', 'Strict', ['Name'], ['q'], my $e)},
      qr/^Error -1 adding record to DSN "perl_test" Table "Strict" - /],
    [ 'a delete in a missing table', q{Quenra::ODBCDeleteFromTableByField($ARGV[0], '', 'Missing', 'Name', ['x'], my $e)},
      qr/^# Error \.\.: -1 no such table: Missing/ ],
) {
    my ($name, $call, $line) = @$case;
    open(my $run, '-|', $^X, '-I' . module_folder(), '-MQuenra', '-e', "print qq{before\\n}; $call; print qq{after\\n}",
        $dsn) or die "perl: $!";
    my @lines = <$run>;
    close($run);
    is_deeply([ @lines[0, 2], scalar(@lines) ], [ "before\n", "after\n", 3 ], "$name: the library's line between the script's");
    like($lines[1] // '', $line, "$name: the library's line");
}

ok(Quenra::KORAuthSvrAddrPort('127.0.0.1', '72500'), 'address');
my $local = 'old';
ok(!Quenra::KORAuthSvrOptionsCacheFetch('file.txt', $local, $error), 'no server to fetch from');
is($local, '', 'no local file');
is($error, "Error connecting to '127.0.0.1' - the port is not a number from 1 to 65535", 'the port is refused');
my %files = (stale => 1);
ok(!Quenra::KORAuthSvrOptionsListFiles(\%files, $error), 'no server to list');
is_deeply(\%files, {}, 'a failed cache listing leaves the hash empty');
my @data = ('old');
ok(!Quenra::KORAuthSvrOptionsCacheRead('file.txt', \@data, $error), 'no server to read from');
is_deeply(\@data, [], 'the lines are emptied');
ok(Quenra::KORAuthSvrDisconnect(), 'disconnect');

no_leaks_ok { Quenra::ODBCAllRecords($dsn, '', 'People', '', '[Name]', \%records, $error) } 'reading leaks nothing';
no_leaks_ok { Quenra::ODBCListTables($dsn, '', \%tables, $error) } 'listing leaks nothing';
no_leaks_ok { eval { Quenra::ODBCAllRecords($dsn) } } 'a usage death leaks nothing';

done_testing();
