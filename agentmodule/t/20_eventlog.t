# Event logs on a private folder and registry: events written and read back
# through cursors, searched, backed up and cleared.
use strict;
use warnings;
use File::Copy qw(copy);
use File::Path qw(make_path);
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(name_forms);

my $folder;
BEGIN {
    $folder = tempdir(CLEANUP => 1);
    $ENV{TARNWELL_EVENTLOG_FOLDER} = "$folder/logs";
    $ENV{TARNWELL_REGISTRY_MACHINE} = "$folder/machine";
    $ENV{TARNWELL_REGISTRY_USER} = "$folder/user";
    # The source Mine writes to the log Custom.
    make_path("$folder/machine/system/currentcontrolset/services/eventlog/custom/mine");
}
use Quenra;

my $include = join(' ', map { "-I$_" } grep { !ref } @INC);

# WriteEventLog's lines, from a script of its own.
my $lines = `$^X $include -MQuenra -e 'print Quenra::WriteEventLog("", "Tester", "a WARNING", 65539, 1000, ["one", "two"]) ? "ok\\n" : "failed\\n"'`;
is($lines, "Registering (null) Tester...\nhLog = 00000001\nString 0 = [one]\nString 1 = [two]\n"
    . "Category   3\ndwEventID  1000\nSource     Tester\nServer     (null)\nEvent type 2\nStrings    2\nAdd 1\nok\n",
    'WriteEventLog prints each step');
$lines = `$^X $include -MQuenra -e 'print Quenra::WriteEventLog("elsewhere", "Tester", "", 0, 1, []) ? "ok\\n" : "failed\\n"'`;
is($lines, "Registering elsewhere Tester...\nfailed\n", 'another server fails after the first line');

open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";

# Types by word, read back through the incremental search.
for my $type ('Error and failure', 'no type at all', 'audit SUCCESS', 'Failure') {
    ok(Quenra::WriteEventLog('', 'Tester', $type, 0, 7, []), "written: $type");
}
ok(Quenra::WriteEventLog('', 'Mine', 'error', 2, 9, [ 'x' x 3000 ]), 'a large record to the source\'s own log');

my ($remaining, %records, @status);
is(Quenra::FindEventRecordsEx2('Application', -1, $remaining, '', '', 0, \%records, \@status), 5, 'five records');
is_deeply(\@status, [ 'total records 5', 'oldest record 1', 'logfile consistent', 'starting record 1' ], 'status');
is_deeply([ map { $records{"Application $_"}{event_type} } 1 .. 5 ], [ 2, 1, 4, 8, 16 ], 'types by word');
is($records{first}{Application}, '1', 'the oldest record to pass back');
is($remaining, '0', 'nothing newer');
is($records{'Application 1'}{message}, "one\r\ntwo", 'the message of a source without message files');
is($records{'Application 1'}{record_number}, 1, 'record number');
# A first record number no 32-bit number holds is past every record, as -1
# is, not the record its low bits name.
for my $first (-1, 2**32 + 3, -(2**32) + 3) {
    my (%after, @after_status);
    is(Quenra::FindEventRecordsEx2('Application', -1, my $left, '', '', $first, \%after, \@after_status), 0,
        "no record from $first");
}

# Cursors: sequential reads give every record once, also past 1,024 bytes.
ok(Quenra::WriteEventLog('', 'Tester', '', 0, 8, [ 'y' x 2000 ]), 'a second large record');
my $log;
ok(Quenra::OpenEventLog($log, '', 'Application'), 'open');
ok($log, 'a cursor');
my ($header, $source, $computer, $sid, $data, $strings);
my @read;
while (Quenra::ReadEventLog($log, 5, 0, $header, $source, $computer, $sid, $data, $strings)) {
    push @read, unpack('V', substr($header, 8, 4));
}
is_deeply(\@read, [ 1 .. 6 ], 'forward, every record once');
is(length($strings), 2001, 'the large record\'s string');
is($source, 'Tester', 'source name');
ok(Quenra::ReadEventLog($log, 6, 2, $header, $source, $computer, $sid, $data, $strings), 'seek');
is(unpack('V', substr($header, 8, 4)), 2, 'the record sought');
# A record number no 32-bit number holds names no record, not the one its
# low bits name.
for my $record (2**32 + 2, -(2**32) + 2, '4294967298') {
    $header = 'old';
    ok(!Quenra::ReadEventLog($log, 6, $record, $header, $source, $computer, $sid, $data, $strings),
        "no record $record");
    is($header, 'old', "nothing assigned for $record");
}
ok(Quenra::ReadEventLog($log, 9, 0, $header, $source, $computer, $sid, $data, $strings), 'turned round');
is(unpack('V', substr($header, 8, 4)), 6, 'a change of flags drops the buffered records');
# Reading on sequentially from a record sought gives every later record once,
# though the seek read took them into its buffer.
for my $walk ([ 6, 2, 5, [ 3 .. 6 ] ], [ 10, 5, 9, [ 4, 3, 2, 1 ] ], [ 6, 6, 5, [] ], [ 10, 1, 9, [] ]) {
    my ($seek, $first, $sequential, $expected) = @$walk;
    ok(Quenra::ReadEventLog($log, $seek, $first, $header, $source, $computer, $sid, $data, $strings),
        "seek $first with flags $seek");
    my @after;
    while (Quenra::ReadEventLog($log, $sequential, 0, $header, $source, $computer, $sid, $data, $strings)) {
        push @after, unpack('V', substr($header, 8, 4));
    }
    is_deeply(\@after, $expected, "sequentially on from $first with flags $sequential");
}
my ($count, $oldest) = (-1, -1);
ok(Quenra::GetNumberOfEventLogRecords($log, $count), 'count');
ok(Quenra::GetOldestEventLogRecord($log, $oldest), 'oldest');
is("$count $oldest", '6 1', 'six records from 1');
ok(Quenra::BackupEventLog($log, "$folder/backup.evt"), 'backup');
ok(Quenra::CloseEventLog($log), 'close');
ok(!Quenra::CloseEventLog($log), 'a closed cursor is no cursor');
ok(!Quenra::ReadEventLog($log, 5, 0, $header, $source, $computer, $sid, $data, $strings), 'nor for reading');
ok(!Quenra::GetNumberOfEventLogRecords(0, $count), 'nor is 0');
my $source_handle = Quenra::RegisterEventSource('', 'Tester');
ok($source_handle, 'an event source');
ok(!Quenra::GetNumberOfEventLogRecords($source_handle, $count), 'a source is no cursor');
ok(Quenra::DeregisterEventSource($source_handle), 'deregistered');

ok(!Quenra::OpenEventLog($log, '', 'Nothing'), 'a log that does not exist');
is($log, 0, 'gives the cursor 0');
ok(!Quenra::OpenEventLog($log, '', '../Application'), 'a name with a path');
ok(Quenra::OpenBackupEventLog($log, '', "$folder/backup.evt"), 'the backup opens');
ok(Quenra::GetNumberOfEventLogRecords($log, $count) && $count == 6, 'with six records');
ok(Quenra::CloseEventLog($log), 'closed');

# A backup file name with a NUL byte names no file: read up to the NUL it
# would name the backup above, or a new file beside it.
ok(Quenra::OpenEventLog($log, '', 'Application'), 'the log opened again');
ok(!Quenra::BackupEventLog($log, "$folder/other.evt\0.txt"), 'no backup to a name with a NUL byte');
ok(!-e "$folder/other.evt", 'and no file of the name before the NUL');
ok(!Quenra::OpenBackupEventLog(my $backup, '', "$folder/backup.evt\0.txt"), 'no backup opened by such a name');
is($backup, 0, 'gives the cursor 0');
ok(Quenra::CloseEventLog($log), 'closed');

# Searches over several logs.
my %found;
is(Quenra::FindEventRecords([ 'Application', 'Custom' ], -1, '', -1, '', '', '', '', \%found), 7, 'all of two logs');
ok(exists $found{'Custom 1'} && exists $found{'Application 6'}, 'keys name their logs');
is(Quenra::FindEventRecords([ 'Application', 'Custom' ], 0, '', 1, '', '', '', '', \%found), 2, 'errors of today');
is_deeply([ sort keys %found ], [ 'Application 2', 'Custom 1' ], 'the two errors');
# A range of more days than there have been takes every record, also one
# that the day number of a record would take past 64 bits.
for my $days (1_000_000, 9_223_372_036_854_775_807) {
    is(Quenra::FindEventRecords([ 'Application', 'Custom' ], $days, '', -1, '', '', '', '', \%found), 7,
        "all within $days days");
}
is(Quenra::FindEventRecords([ 'Application' ], -1, 'TEST', 16, '', '', '', '', \%found), 1, 'source and type');
is(Quenra::FindEventRecords([ 'Application' ], -1, '', -1, '', '', 'nobody', '', \%found), 0, 'no SID, no user');
is(Quenra::FindEventRecordsEx([ 'Application', 'Custom' ], -1, '', -1, '', '', '', '', '2', \%found), 3, 'max per log');
like($found{'Application 6'}{time_written}, qr/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/, 'Ex times');

# Incremental reads after a clear.
my %info;
is(Quenra::GetEventLogInfo([ 'Application', 'Nothing' ], \%info), 1, 'info');
is_deeply([ keys %info ], [ 'Application' ], 'only logs that open');
is($info{Application}{records}, 6, 'records');
ok($info{Application}{oldest_written} > 0, 'oldest written');
my $error = 'old';
is(Quenra::ClearEventLog('Application', "$folder/missing/cleared.evt", $error), 0, 'a backup that fails');
like($error, qr/^ClearEventLog\(\): /, 'with its error');
is(Quenra::ClearEventLog('Application', "$folder/other.evt\0.txt", $error), 0, 'a backup name with a NUL byte');
like($error, qr/^ClearEventLog\(\): .*\(123\)$/, 'is not a valid name');
ok(!-e "$folder/other.evt", 'and makes no file of the name before the NUL');
is(Quenra::ClearEventLog('Application', "$folder/cleared.evt", $error), 1, 'cleared with a backup');
is($error, '', 'no error');
is(Quenra::ClearEventLog('Nothing', '', $error), 0, 'a log that does not exist');
is($error, '', 'no error for it');
ok(Quenra::WriteEventLog('', 'Tester', '', 0, 1, []), 'a new first record');
is(Quenra::FindEventRecordsEx2('Application', -1, $remaining, '', '1', 7, \%records, \@status), 0,
    'after the clear, with the same oldest record');
is($status[2], 'logfile consistent', 'no reset seen');
is(Quenra::FindEventRecordsEx2('Application', -1, $remaining, '', '5', 7, \%records, \@status), 1, 'read again');
is($status[2], 'logfile reset', 'a newer oldest record than the log has');
# An oldest record past 32 bits is newer than every record, not the record
# its low bits name.
for my $oldest (2**32 + 1, 2**33 + 1) {
    Quenra::FindEventRecordsEx2('Application', -1, $remaining, '', $oldest, 7, \%records, \@status);
    is($status[2], 'logfile reset', "oldest record $oldest");
}
Quenra::GetEventLogInfo([ 'Application' ], \%info);
is($info{Application}{records}, 1, 'one record left');
ok(Quenra::OpenBackupEventLog($log, '', "$folder/cleared.evt"), 'the clear\'s backup opens');
ok(Quenra::GetNumberOfEventLogRecords($log, $count) && $count == 6, 'with the six records');
Quenra::CloseEventLog($log);

# An insertion string with "é" as its ANSI byte, the same upgraded, and an
# emoji: the log holds each in UTF-8, and reads it back as UTF-8 bytes.
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
my @given = ("caf\xE9", $upgraded, "smile\x{1F600}");
ok(Quenra::WriteEventLog('', 'Mine', 'error', 0, 20 + $_, [ $given[$_] ]), "non-ASCII string $_ written") for 0 .. 2;
Quenra::FindEventRecordsEx2('Custom', -1, $remaining, '', '', 0, \%records, \@status);
is_deeply([ map { $_->{message} } sort { $a->{record_number} <=> $b->{record_number} }
        grep { ($_->{event_id} // '') =~ /^2[012]$/ } map { $records{$_} } grep { /^Custom \d+$/ } keys %records ],
    [ "caf\xC3\xA9", "caf\xC3\xA9", "smile\xF0\x9F\x98\x80" ], 'each string read back in UTF-8');
my $held = join('', map { local $/; open(my $file, '<:raw', $_) or die "$_: $!"; <$file> } glob("$folder/logs/*"));
ok(index($held, "caf\xC3\xA9\0") >= 0, 'the log holds the ANSI character in UTF-8');
ok(index($held, "caf\xE9\0") < 0, 'and not as its ANSI byte');

# A file named with "é" as its ANSI byte, the same upgraded, or an emoji is
# the file named in UTF-8, for every function that names an event-log file.
for my $case (name_forms()) {
    my ($name, $text, $utf8) = @$case;
    copy("$folder/backup.evt", "$folder/copy $utf8.evt") or die "copy: $!";
    ok(Quenra::OpenBackupEventLog($log, '', "$folder/copy $text.evt") && Quenra::CloseEventLog($log),
        "OpenBackupEventLog by $name");
    ok(Quenra::OpenEventLog($log, '', 'Application') && Quenra::BackupEventLog($log, "$folder/backup $text.evt")
        && Quenra::CloseEventLog($log), "BackupEventLog by $name");
    ok(-e "$folder/backup $utf8.evt", "the file BackupEventLog made is named in UTF-8 after $name");
    ok(Quenra::WriteEventLog('', 'Tester', '', 0, 1, []), "a record to clear for $name");
    is(Quenra::ClearEventLog('Application', "$folder/cleared $text.evt", $error), 1, "ClearEventLog by $name");
    ok(-e "$folder/cleared $utf8.evt", "the file ClearEventLog made is named in UTF-8 after $name");
    unlink("$folder/copy $utf8.evt", "$folder/backup $utf8.evt", "$folder/cleared $utf8.evt");
}

no_leaks_ok { Quenra::FindEventRecords([ 'Application' ], -1, '', -1, '', '', '', '', \%found) } 'search';
no_leaks_ok {
    Quenra::OpenEventLog($log, '', 'Application');
    Quenra::ReadEventLog($log, 5, 0, $header, $source, $computer, $sid, $data, $strings);
    Quenra::CloseEventLog($log);
} 'cursor';
no_leaks_ok { Quenra::FindEventRecordsEx2('Application', -1, $remaining, '', '', 0, \%records, \@status) } 'incremental';

done_testing();
