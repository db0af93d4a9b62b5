# Processes: a child running as nobody is listed, reprioritised and killed.
use strict;
use warnings;
use File::Temp qw(tempdir);
use POSIX qw(:sys_wait_h);
use Test::More;
use Test::LeakTrace;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(capability_after_without);
use Quenra;

plan skip_all => 'starting a child as nobody needs root' if $> != 0;

my $child = fork() // die "fork: $!";
if ($child == 0) {
    exec('/usr/bin/setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '/usr/bin/sleep', '60')
        or POSIX::_exit(127);
}
END { if ($child) { kill('KILL', $child); waitpid($child, 0) } }

# The listing's "# " lines go to the module's standard output, captured in
# a file so that they do not mix with the test's own lines.
my $folder = tempdir(CLEANUP => 1);
my $lines = '';
sub list_processes {
    my ($processes, $processors) = @_;
    open(my $saved, '>&', \*STDOUT) or die $!;
    open(STDOUT, '>', "$folder/output") or die $!;
    my $count = Quenra::GetProcesses($processes, $_[1]);
    close(STDOUT);
    open(STDOUT, '>&', $saved) or die $!;
    open(my $output, '<', "$folder/output") or die $!;
    local $/;
    $lines = <$output>;
    return $count;
}

sub find_child {
    my ($processes) = @_;
    my ($key) = grep { $processes->{$_}{process_id} == $child } keys %$processes;
    return defined $key ? $processes->{$key} : undef;
}

my (%processes, $processors, $record);
for (1 .. 200) {
    list_processes(\%processes, $processors);
    $record = find_child(\%processes);
    last if $record && $record->{image_name} eq 'sleep';
    select(undef, undef, undef, 0.01);
}
ok($record, 'the child is listed');
like($lines, qr/^# Enabled SeDebugPrivilege\n/, 'the privilege line first');
is($record->{path}, '/usr/bin/sleep', 'its path');
is($record->{account}, 'nobody', 'its owner');
like($record->{cpu_time}, qr/^\d\d:\d\d:\d\d\.\d{3}$/, 'its cpu time');
is($record->{priority_class}, 0x20, 'normal priority');
ok($processors >= 1, 'processors');
is(join(',', sort { $a <=> $b } keys %processes), join(',', 0 .. keys(%processes) - 1), 'running numbers');

{
    # A listing of /proc that fails part way, where it reaches the child,
    # lists the processes read before and leaves the script running.
    local $ENV{LD_PRELOAD} = join(' ', grep { defined && length } $ENV{TW_FAILING_READDIR_LIBRARY}, $ENV{LD_PRELOAD});
    local $ENV{TW_FAILING_READDIR_FOLDER} = '/proc';
    local $ENV{TW_FAILING_READDIR_ENTRY} = $child;
    local $ENV{PERL5LIB} = join(':', @INC);
    my $script = 'use Quenra; open(STDOUT, ">", "/dev/null"); my $n = Quenra::GetProcesses(\\my %p, my $c);'
        . ' print STDERR "$n ", (grep { $_->{process_id} == $ENV{TW_FAILING_READDIR_ENTRY} } values %p) ? 1 : 0, "\n";';
    my ($count, $childListed) = split ' ', `$^X -e '$script' 2>&1`;
    is($?, 0, 'the Perl whose listing of /proc failed ran on');
    ok(defined $count && $count > 0, 'the processes read before the failure are listed') or diag($count);
    is($childListed, 0, 'the process the listing failed at is not');
}

my $error = 'old';
ok(Quenra::SetPriorityClass($child, 0x40, $error), 'idle priority') or diag($error);
is(list_processes(\%processes, $processors), scalar(keys %processes), 'the number of records');
is(find_child(\%processes)->{priority_class}, 0x40, 'listed with idle priority');
ok(!Quenra::SetPriorityClass($child, 7, $error), 'an unknown class');
like($error, qr/^SetPriorityClass\(\): .*\(87\)$/, 'its error');

{
    # A process of two threads whose list of threads fails after the first:
    # the call says it failed, and the script runs on.
    my $threaded = fork() // die "fork: $!";
    if ($threaded == 0) {
        exec($^X, '-Mthreads', '-e', 'threads->create(sub { sleep 60 })->detach; sleep 60') or POSIX::_exit(127);
    }
    my $threads = 0;
    for (1 .. 500) {
        opendir(my $tasks, "/proc/$threaded/task") or last;
        last if ($threads = grep { !/^\./ } readdir($tasks)) >= 2;
        select(undef, undef, undef, 0.01);
    }
    is($threads, 2, 'a child of two threads');
    local $ENV{LD_PRELOAD} = join(' ', grep { defined && length } $ENV{TW_FAILING_READDIR_LIBRARY}, $ENV{LD_PRELOAD});
    local $ENV{TW_FAILING_READDIR_FOLDER} = "/proc/$threaded/task";
    local $ENV{PERL5LIB} = join(':', @INC);
    my $set = `$^X -MQuenra -e 'my \$e; print Quenra::SetPriorityClass($threaded, 0x40, \$e) ? 1 : 0, "[\$e]"' 2>&1`;
    is($?, 0, 'a list of threads failing part way leaves the script running');
    like($set, qr/^0\[SetPriorityClass\(\): .*\(\d+\)\]$/, 'and the call fails with its error');
    kill('KILL', $threaded);
    waitpid($threaded, 0);
}

ok(!Quenra::TerminateProcess('abc', 0, $error), 'identifier abc');
like($error, qr/^OpenProcess\(\): /, 'opens no process');
ok(Quenra::TerminateProcess($child, 3, $error), 'terminated') or diag($error);
is(waitpid($child, 0), $child, 'the child ended');
ok(WIFSIGNALED($?) && WTERMSIG($?) == 9, 'killed');
$child = 0;

my @modules = ('old');
ok(Quenra::GetAllModules(\@modules), 'modules');
is($modules[0], readlink('/proc/self/exe'), 'the program first');
ok(grep({ m{/auto/Quenra/Quenra\.so$} } @modules), 'the module itself');
my %seen;
ok(!grep({ $seen{$_}++ } @modules), 'each once');

no_leaks_ok { my %listed; list_processes(\%listed, $processors) } 'GetProcesses';
no_leaks_ok { Quenra::GetAllModules(\@modules) } 'GetAllModules';

# A die while the listing writes a line (an output layer whose WRITE dies)
# leaves the debug privilege as it was before the call. The test takes
# CAP_SYS_PTRACE out of its effective set for the call and puts it back.
package Refusing {
    sub PUSHED { bless {}, $_[0] }
    sub FILL { undef }
    sub WRITE { die "WRITE refused\n" }
}
package main;
use constant CAP_SYS_PTRACE => 19;
{
    my ($listed, $died);
    my $after = capability_after_without(CAP_SYS_PTRACE, sub {
        open(my $saved, '>&', \*STDOUT) or die $!;
        open(STDOUT, '>', '/dev/null') or die $!;
        binmode(STDOUT, ':via(Refusing)') or die "binmode: $!";
        $listed = eval { Quenra::GetProcesses(\my %refused, my $count); 1 };
        $died = $@;
        open(STDOUT, '>&', $saved) or die $!;
    });
    ok(!$listed, 'a listing whose first line cannot be written stops');
    is($died, "WRITE refused\n", "with the layer's error");
    is($after, 0, 'and leaves the debug privilege off, as it was');
}

done_testing();
