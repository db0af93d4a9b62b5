# Scheduled jobs in a private job table and crontab.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Quenra;

my $folder = tempdir(CLEANUP => 1);
$ENV{TARNWELL_SCHEDULER_TABLE} = "$folder/state/jobs";
$ENV{TARNWELL_SCHEDULER_CRONTAB} = "$folder/crontab";
$ENV{TARNWELL_SCHEDULER_RUNNER} = '/opt/tarnwell/TarnwellJobRunner';

# Tomorrow's day and month, as a dated crontab line gives them.
sub tomorrow { my @day = localtime(time + 86400); return "$day[3] " . ($day[4] + 1); }

my $error = 'old';
ok(Quenra::AddJob('', 'echo 50%', '52200000', '65', '0', '0', '1', $error), 'a weekly job');
is($error, 'Created job id 1', 'its id');
ok(Quenra::AddJob('', 'report', '3600000', '0', '3', '1', '1', $error), 'a monthly job');
is($error, 'Created job id 2', 'the next id');
my $before = tomorrow();
ok(Quenra::AddJob('', 'now', '0', '0', '0', '1', '0', $error), 'a job for the current date');
my $after = tomorrow();
is($error, 'Created job id 3', 'runs once');
ok(!Quenra::AddJob('', "two\nlines", '0', '1', '0', '1', '1', $error), 'a command of two lines');
like($error, qr/^NetScheduleJobAdd\(\): .*\(87\)$/, 'is refused');
ok(!Quenra::AddJob('', '  ', '0', '1', '0', '1', '1', $error), 'a blank command');
like($error, qr/^NetScheduleJobAdd\(\): .*\(87\)$/, 'is refused too');
ok(!Quenra::AddJob('elsewhere', 'x', '0', '1', '0', '1', '1', $error), 'another server');
like($error, qr/\(53\)$/, 'is not reachable');

open(my $crontab, '<', "$folder/crontab") or die "crontab: $!";
my @lines = grep { !/^(#|SHELL=)/ } <$crontab>;
my $user = getpwuid($>);
my $runner = "$user '/opt/tarnwell/TarnwellJobRunner' '$folder/state/jobs' '$folder/crontab' 3\n";
my @expected = ("30 14 * * 1,0 $user echo 50\\%\n", "0 1 1,2 * * $user report\n");
ok($lines[2] eq "0 0 $before * $runner" || $lines[2] eq "0 0 $after * $runner", 'a dated line starts the runner')
    or diag($lines[2]);
is_deeply([ @lines[0, 1] ], \@expected, 'the crontab lines');

my (%jobs, @systems);
ok(Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error), 'listing');
is_deeply(\@systems, [], 'no systems for the local listing');
# Job 1 runs today on a Sunday or Monday before 14:30.
my @now = localtime;
my $runsToday = ($now[6] == 0 || $now[6] == 1) && $now[2] * 60 + $now[1] < 14 * 60 + 30;
is_deeply($jobs{1}, { DaysOfMonth => '', DaysOfWeek => 'Monday, Sunday', JobTime => '14:30 PM',
    Command => 'echo 50%', Flags => $runsToday ? 'Run periodically, Today, Non-interactive'
        : 'Run periodically, Non-interactive', Server => '' }, 'job 1');
is($jobs{2}{DaysOfMonth}, '1, 2', 'job 2\'s days');
is_deeply($jobs{3}, { DaysOfMonth => '', DaysOfWeek => '', JobTime => '00:00 AM', Command => 'now', Flags => '',
    Server => '' }, 'job 3, at midnight, not today');
ok(Quenra::AllScheduledJobs('1', \%jobs, \@systems, $error), 'listing every system');
is(scalar(@systems), 1, 'this computer');
is($jobs{2}{Server}, $systems[0], 'named by it');

ok(Quenra::DeleteJob('', '1', $error), 'deleted');
ok(!Quenra::DeleteJob('', '1', $error), 'not twice');
like($error, qr/^NetScheduleJobDel\(\): /, 'with the error text');
Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error);
is_deeply([ sort keys %jobs ], [ 2, 3 ], 'two jobs left');
ok(Quenra::DeleteJob('', '3', $error), 'the job that runs once');
ok(Quenra::DeleteJob('', '2', $error), 'the last one');
open($crontab, '<', "$folder/crontab") or die "crontab: $!";
is(scalar(grep { !/^(#|SHELL=)/ } <$crontab>), 0, 'no lines left');

# Flags past 32 bits are not 0: 4294967296 is not cut to its low bits.
ok(Quenra::AddJob('', 'wide', '0', '1', '0', '4294967296', '4294967296', $error), 'flags past 32 bits');
my ($wide) = $error =~ /(\d+)$/;
Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error);
is($jobs{$wide}{Flags}, 'Run periodically', 'periodic and interactive');
ok(Quenra::DeleteJob('', $wide, $error), 'and deleted');

# The time is a time of day: a negative one, or a day or more, names no
# time a job could run at and is refused, where it once ran at another hour.
for my $time ('-1', '-60000', '86400000', '4294967295') {
    ok(!Quenra::AddJob('', 'late', $time, '1', '0', '1', '1', $error), "time $time");
    like($error, qr/^NetScheduleJobAdd\(\): .*\(87\)$/, "time $time is refused");
}
Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error);
is_deeply(\%jobs, {}, 'and adds no job');
ok(Quenra::AddJob('', 'last', '86399999', '1', '0', '1', '1', $error), 'the last millisecond of a day');
my ($last) = $error =~ /(\d+)$/;
Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error);
is($jobs{$last}{JobTime}, '23:59 PM', 'runs a minute before midnight');
ok(Quenra::DeleteJob('', $last, $error), 'and deleted');

# A job table that cannot be read, a folder in its place, lists no jobs as a failure.
mkdir("$folder/folder") or die "folder: $!";
$ENV{TARNWELL_SCHEDULER_TABLE} = "$folder/folder";
%jobs = (1 => 'old');
ok(!Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error), 'an unreadable table fails the listing');
like($error, qr/^NetScheduleJobEnum\(\): /, 'with the error text');
is_deeply(\%jobs, {}, 'and lists no jobs');

done_testing();
