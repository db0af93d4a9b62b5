# The module lock across threads: a call that dies releases it, so other
# threads' calls proceed; calls from many threads all complete.
use strict;
use warnings;
use Config;
use FindBin;
use File::Temp qw(tempfile);
use Test::More;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder private_registry);

plan skip_all => 'this perl has no threads' unless $Config{useithreads};
require threads;
use Quenra;

# Test::More writes through its own copy of standard output; the module's
# lines go to a file.
my (undef, $file) = tempfile('quenra-threads-XXXXXX', TMPDIR => 1, UNLINK => 1);
open(STDOUT, '>', $file) or die "$file: $!";

my $dying = threads->create(sub { eval { Quenra::Hello(1) }; return $@ });
like($dying->join(), qr/^Usage: Quenra::Hello\(\)/, 'the call in one thread dies');
my $next = threads->create(sub { Quenra::Hello(); return 'done' });
is($next->join(), 'done', "another thread's call proceeds");

my @workers = map {
    threads->create(sub {
        my $calls = 0;
        for (1 .. 200) {
            eval { Quenra::DeleteShare(1) };
            Quenra::Hello();
            ++$calls;
        }
        return $calls;
    });
} 1 .. 8;
my $total = 0;
$total += $_->join() for @workers;
is($total, 1600, 'eight threads complete their calls');
close STDOUT;
is(-s $file, 1601 * length("Hello, world!\n"), 'every call wrote its line');

# Each thread times its own interval: one thread starting and ending the
# timer while another thread's interval runs changes neither's. (The
# shared-variable calls take references: threads::shared loads at run time.)
{
    require threads::shared;
    my $step = 0;
    &threads::shared::share(\$step);
    my $long = threads->create(sub {
        Quenra::StartIntervalTimer();
        select(undef, undef, undef, 0.3);
        { lock($step); $step = 1; &threads::shared::cond_broadcast(\$step); }
        { lock($step); &threads::shared::cond_wait(\$step) until $step == 2; }
        Quenra::EndIntervalTimer();
        return Quenra::ElapsedMilliseconds();
    });
    my $short = threads->create(sub {
        { lock($step); &threads::shared::cond_wait(\$step) until $step == 1; }
        Quenra::StartIntervalTimer();
        Quenra::EndIntervalTimer();
        my $elapsed = Quenra::ElapsedMilliseconds();
        { lock($step); $step = 2; &threads::shared::cond_broadcast(\$step); }
        return $elapsed;
    });
    cmp_ok($long->join(), '>=', 300, "the long interval is its thread's own");
    cmp_ok($short->join(), '<', 300, "the short interval is its thread's own");
}

# A thread loads the module and starts another; the loading thread ends and
# is joined before the other one calls. The run is a perl of its own, which
# has not loaded the module itself; the answers go to its standard output.
my $script = <<'SCRIPT';
use threads;
use threads::shared;
$| = 1;
my $step :shared = 0;
threads->create(sub {
    require Quenra;
    threads->create(sub {
        { lock($step); cond_wait($step) until $step == 1; }
        for (1 .. 3) {
            eval { Quenra::DeleteShare(1) };
            print $@ =~ /^Usage: Quenra::DeleteShare/ ? "usage\n" : "other: $@\n";
        }
        Quenra::Hello();
    });
})->join();
{ lock($step); $step = 1; cond_signal($step); }
$_->join() for threads->list();
print "joined\n";
SCRIPT
my $include = '-I' . module_folder();
my $answers = `$^X $include -e '$script'`;
is($?, 0, 'a thread outliving the thread that loaded the module ends cleanly');
is($answers, "usage\n" x 3 . "Hello, world!\njoined\n", "its calls answer as the loader's would");

# A call that dies while it stores a handle it made (a tied variable whose
# STORE dies) or while it writes its trace (an output layer whose WRITE
# dies) closes that handle again as it unwinds. Meanwhile another thread
# opens and closes keys and event logs: every handle it was given still
# closes, the ones it holds throughout included, and no table is corrupted
# (a crash here is the failing test).
package Refusing {
    sub TIESCALAR { bless [], $_[0] }
    sub FETCH { 0 }
    sub STORE { die "STORE refused\n" }
    sub PUSHED { bless {}, $_[0] }
    sub FILL { undef }
    sub WRITE { die "WRITE refused\n" if $_[1] =~ /^hLog = /; return length $_[1] }
}
{
    my $folder = private_registry();
    mkdir("$folder/logs") or die "logs: $!";
    local $ENV{TARNWELL_EVENTLOG_FOLDER} = "$folder/logs";
    my $machine = 0x80000002;
    Quenra::RegCreateKeyEx($machine, 'Software\\Raced', 0, '', 0, 0xF003F, '', my $key, my $made) or die "no key\n";
    Quenra::RegCloseKey($key) or die "not closed\n";
    my $rounds = 20_000;
    # Standard output was closed above: the trace goes to /dev/null, and
    # only the dying thread's copy of the handle gets the refusing layer.
    open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";
    Quenra::WriteEventLog('', 'Tester', 'information', 0, 1, [ 'first' ]) or die "no log\n";
    my $dying = threads->create(sub {
        binmode(STDOUT, ':via(Refusing)') or die "binmode: $!";
        tie my $refusing, 'Refusing';
        my $deaths = 0;
        for (1 .. $rounds) {
            eval { Quenra::RegOpenKey($machine, 'Software\\Raced', $refusing) } or ++$deaths;
            eval { Quenra::OpenEventLog($refusing, '', 'Application') } or ++$deaths;
            eval { Quenra::WriteEventLog('', 'Tester', 'information', 0, 1, [ 'raced' ]) } or ++$deaths;
        }
        return $deaths;
    });
    my $opening = threads->create(sub {
        my (@keys, @logs);
        for (1 .. 50) {
            Quenra::RegOpenKey($machine, 'Software\\Raced', my $held) or return 'a key did not open';
            Quenra::OpenEventLog(my $log, '', 'Application') or return 'a log did not open';
            push(@keys, $held);
            push(@logs, $log);
        }
        for (1 .. $rounds) {
            Quenra::RegOpenKey($machine, 'Software\\Raced', my $opened) or return 'a key did not open';
            Quenra::RegCloseKey($opened) or return "key $opened was gone";
            Quenra::OpenEventLog(my $log, '', 'Application') or return 'a log did not open';
            Quenra::CloseEventLog($log) or return "log $log was gone";
        }
        for my $held (@keys) { Quenra::RegCloseKey($held) or return "held key $held was gone" }
        for my $log (@logs) { Quenra::CloseEventLog($log) or return "held log $log was gone" }
        return 'all closed';
    });
    is($dying->join(), 3 * $rounds, 'every call of the dying thread dies');
    is($opening->join(), 'all closed', "the other thread's keys and logs all close");
}

# A fork while another thread is inside a long call (a wait for a change
# of a key, which a process of its own makes a moment later) leaves the
# child a module its first call can take. The run is a perl of its own; a
# child whose call hangs is ended by its alarm.
private_registry();
my $forking = <<'SCRIPT';
use threads;
use POSIX ();
require Quenra;
$| = 1;
my $machine = 0x80000002;
Quenra::RegCreateKeyEx($machine, 'Software\\Forked', 0, '', 0, 0xF003F, '', my $key, my $made) or die "no key\n";
my $changer = fork() // die "fork: $!";
if ($changer == 0) {
    sleep 1;
    Quenra::RegSetValueEx($key, 'Tick', 0, 4, $_) for 1 .. 1_000_000;
    POSIX::_exit(0);
}
my $waiting = threads->create(sub { return Quenra::RegNotifyChangeKeyValue($key, 1, 4, 0, 0) ? 'changed' : 'failed' });
select(undef, undef, undef, 0.3);
my $child = fork() // die "fork: $!";
if ($child == 0) {
    alarm(10);
    POSIX::_exit(Quenra::GetNumProcessors() > 0 ? 0 : 1);
}
waitpid($child, 0);
print "child $?\n";
print $waiting->join(), "\n";
kill('KILL', $changer);
waitpid($changer, 0);
SCRIPT
my (undef, $forking_file) = tempfile('quenra-fork-XXXXXX', TMPDIR => 1, UNLINK => 1, SUFFIX => '.pl');
{
    open(my $out, '>', $forking_file) or die "$forking_file: $!";
    print $out $forking;
    close $out;
}
my $forked = `$^X $include $forking_file`;
is($?, 0, 'the forking script ends cleanly');
is($forked, "child 0\nchanged\n", "the child's first call returns and the wait ends on the change");

# A hive stays loaded while any thread of the script still has the module:
# the thread that loaded the module and the hive ends first, and another
# thread it started opens the hive's key after that; the last of them to end
# unloads it. The run is a perl of its own, which has not loaded the module.
{
    my $folder = private_registry();
    my $machine = 0x80000002;
    Quenra::RegCreateKeyEx($machine, 'Software\\HiveSource', 0, '', 0, 0xF003F, '', my $source, my $made)
        or die "no key\n";
    Quenra::RegSetValueEx($source, 'Kept', 0, 1, 'in the hive') or die "no value\n";
    Quenra::RegSaveKey($source, "$folder/hive") or die "not saved\n";
    Quenra::RegCloseKey($source);
    my $hive_script = <<'SCRIPT';
use threads;
use threads::shared;
$| = 1;
my $file = shift;
my $step :shared = 0;
threads->create(sub {
    require Quenra;
    Quenra::RegLoadKey(0x80000002, 'Threaded', $file) or die "not loaded\n";
    threads->create(sub {
        { lock($step); cond_wait($step) until $step == 1; }
        my ($key, $value) = (0, 'none');
        Quenra::RegQueryValueEx($key, 'Kept', 0, my $type, $value) if Quenra::RegOpenKey(0x80000002, 'Threaded', $key);
        print "$value\n";
        Quenra::RegCloseKey($key) if $key;
    });
})->join();
{ lock($step); $step = 1; cond_signal($step); }
$_->join() for threads->list();
print "joined\n";
SCRIPT
    my $hive_file = "$folder/hive.pl";
    {
        open(my $out, '>', $hive_file) or die "$hive_file: $!";
        print $out $hive_script;
        close $out;
    }
    my $hive_answers = `$^X $include $hive_file $folder/hive`;
    is($?, 0, 'the script of the threaded hive ends cleanly');
    is($hive_answers, "in the hive\njoined\n", 'the hive is loaded for a thread outliving the one that loaded it');
    ok(!Quenra::RegOpenKey($machine, 'Threaded', my $left), 'the hive is unloaded when the last thread has ended');
}

done_testing();
