# Machine facts, timers, texts, shutdown requests (through recording
# stand-ins of systemctl and loginctl) and ping.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Sys::Hostname qw(hostname);
use Test::More;
use Test::LeakTrace;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(capability_after_without);
use Quenra;

my $folder = tempdir(CLEANUP => 1);

my $text = 'old';
ok(Quenra::GetComputerName($text), 'computer name');
is($text, substr((split /\./, hostname())[0], 0, 15), 'the first label of the host name');
ok(Quenra::GetUserName($text), 'user name');
is($text, scalar(getpwuid($>)), 'the effective user');
ok(Quenra::GetOSVersionEx($text), 'version');
like($text, qr/^Windows NT \d+\.\d+ build \d+ $/, 'version text');
my ($type, $error) = ('old', 'old');
is(Quenra::GetServerType($type, $error), 0, 'no domain controller');
is("$type$error", '', 'type and error empty');
is(Quenra::GetServerName($text), 0, 'no account server');
is(Quenra::GetPDC($text), 0, 'no primary domain controller');
is($text, '', 'its name empty');
ok(Quenra::GetNumProcessors() >= 1, 'processors');

{
    local $ENV{LOCALDOMAIN} = 'tarnwell.invalid';
    local $ENV{RES_OPTIONS} = 'timeout:1 attempts:1';
    my @outputs = ('old') x 7;
    ok(!Quenra::DsGetDc(@outputs), 'no directory-service domain controller');
    like($outputs[6], qr/^DscGetDcName\(\): .*\(1355\)$/, 'the look-up error');
    is(join('', @outputs[0 .. 5]), '', 'the names empty');
}

ok(Quenra::StartIntervalTimer(), 'start');
select(undef, undef, undef, 0.01);
ok(Quenra::EndIntervalTimer(), 'end');
ok(Quenra::ElapsedMilliseconds() >= 0, 'elapsed');
{
    # A Perl whose wall clock is set an hour forward between the marks.
    local $ENV{LD_PRELOAD} = join(' ', grep { defined && length } $ENV{TW_STEPPED_CLOCK_LIBRARY}, $ENV{LD_PRELOAD});
    local $ENV{TW_STEPPED_CLOCK_FILE} = "$folder/clock-step";
    local $ENV{PERL5LIB} = join(':', @INC);
    my $script = 'use Quenra; my $before = time; Quenra::StartIntervalTimer();'
        . ' open(my $f, ">", $ENV{TW_STEPPED_CLOCK_FILE}) or die; print $f "3600\n"; close($f);'
        . ' Quenra::EndIntervalTimer(); print join(" ", time - $before, Quenra::ElapsedMilliseconds()), "\n";';
    my ($stepped, $elapsed) = split ' ', `$^X -e '$script'`;
    is($?, 0, 'the stepped Perl ran');
    ok($stepped >= 3600, 'its clock went forward an hour') or diag("stepped by $stepped s");
    ok($elapsed >= 0 && $elapsed < 60000, 'the interval ignores the clock set forward') or diag("elapsed $elapsed ms");
}
ok(Quenra::CreateTimestamp($text), 'timestamp');
like($text, qr/^[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}$/, 'timestamp form');

for my $case ([ 1, 0, '4294967296' ], [ 0, -1, '4294967295' ], [ -1, -1, '18446744073709551615' ]) {
    is(Quenra::CreateString64($case->[0], $case->[1], $text), 1, "CreateString64 $case->[0] $case->[1]");
    is($text, $case->[2], "value of $case->[0] $case->[1]");
}
my $ansi = "caf\xE9";
is(Quenra::MultiByteToUTF8($ansi, $error), 1, 'MultiByteToUTF8');
is($ansi, "caf\xC3\xA9", 'the ANSI character as UTF-8');
is($error, '', 'no error');

# Recording stand-ins first on PATH; nothing reaches the real power control.
for my $program (qw(systemctl loginctl)) {
    open(my $script, '>', "$folder/$program") or die $!;
    print $script "#!/bin/sh\necho \"$program \$*\" >> '$folder/requests'\n";
    close($script);
    chmod(0755, "$folder/$program") or die $!;
}
$ENV{PATH} = "$folder:$ENV{PATH}";
# [ option, force, result, error, request ].
for my $case ([ 'Reboot now', 0, 1, 'Reboot started', 'systemctl reboot' ],
    [ 'shutdown', 1, 1, 'Shutdown started', 'systemctl poweroff --ignore-inhibitors' ],
    [ 'logoff', 0, 1, 'Logoff started', "loginctl terminate-user $>" ],
    [ 'halt', 1, '', 'Unknown option: halt', '' ]) {
    unlink("$folder/requests");
    is(Quenra::ExitWindowsEx($case->[0], $case->[1], $error), $case->[2], "ExitWindowsEx $case->[0]");
    is($error, $case->[3], "status of $case->[0]");
    my $request = '';
    if (open(my $requests, "<", "$folder/requests")) { local $/; $request = <$requests>; $request =~ s/\n\z// }
    is($request, $case->[4], "request of $case->[0]");
}
open(my $refusing, '>', "$folder/systemctl") or die $!;
print $refusing "#!/bin/sh\nexit 1\n";
close($refusing);
ok(!Quenra::ExitWindowsEx('reboot', 0, $error), 'a refused reboot');
like($error, qr/^ExitWindowsEx\(\): /, 'its error text');
{
    # A script that ignores SIGCHLD has its children reaped by the system,
    # and their exit codes are lost: a refusal must not read as a success.
    local $SIG{CHLD} = 'IGNORE';
    $error = 'old';
    ok(!Quenra::ExitWindowsEx('reboot', 0, $error), 'a reboot whose end is lost, SIGCHLD ignored');
    like($error, qr/^ExitWindowsEx\(\): /, 'its error text, SIGCHLD ignored');
}
# The shutdown privilege (CAP_SYS_BOOT) is on only for the request: a
# script that runs with it off has it off again after every outcome.
use constant CAP_SYS_BOOT => 22;
for my $case ([ 'a started logoff', 'logoff' ], [ 'a refused reboot', 'reboot' ], [ 'an unknown option', 'halt' ]) {
    my ($name, $option) = @$case;
    is(capability_after_without(CAP_SYS_BOOT, sub { Quenra::ExitWindowsEx($option, 0, $error) }), 0,
        "$name leaves the shutdown privilege off, as it was");
}

my %results = (stale => 1);
is(Quenra::PingICMP('no-such-host.invalid', 0, 0, 0, 0, \%results), 0, 'an unresolvable name');
is($results{status}, 'Cannot resolve host name: no-such-host.invalid', 'its status');
# A name with a NUL byte names no host: the system would read it only up to
# the NUL, as the loopback address.
is(Quenra::PingICMP("127.0.0.1\0.example", 0, 0, 0, 0, \%results), 0, 'a name with a NUL byte');
is_deeply([ @results{qw(status ipaddress)} ], [ "Cannot resolve host name: 127.0.0.1\0.example", '' ],
    'is not resolved');
ok(!exists $results{stale}, 'the hash emptied');
is(join(' ', sort keys %results), 'average errors ipaddress maximum minimum name replies status target timeouts',
    'the ten keys');
my $answered = Quenra::PingICMP('127.0.0.1', 2000, 2, 16, 64, \%results);
SKIP: {
    skip 'no ICMP socket opens here', 3 if $results{status} eq 'Cannot get a valid ICMP handle.';
    is($answered, 1, 'loopback answers');
    is($results{replies}, 2, 'both echoes');
    is($results{target}, '127.0.0.1', 'the target');
}

no_leaks_ok { Quenra::CreateString64(1, 2, $text) } 'CreateString64';
no_leaks_ok { Quenra::PingICMP('no-such-host.invalid', 0, 0, 0, 0, \%results) } 'PingICMP';
no_leaks_ok { Quenra::ExitWindowsEx('halt', 0, $error) } 'ExitWindowsEx';

done_testing();
