# Scheduled jobs in a private job table and crontab.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Quenra;

my $folder = tempdir(CLEANUP => 1);
$ENV{TARNWELL_SCHEDULER_TABLE} = "$folder/state/jobs";
$ENV{TARNWELL_SCHEDULER_CRONTAB} = "$folder/crontab";

my $error = 'old';
ok(Quenra::AddJob('', 'echo 50%', '52200000', '65', '0', '0', '1', $error), 'a weekly job');
is($error, 'Created job id 1', 'its id');
ok(Quenra::AddJob('', 'report', '3600000', '0', '3', '1', '1', $error), 'a monthly job');
is($error, 'Created job id 2', 'the next id');
ok(!Quenra::AddJob('', 'now', '0', '0', '0', '1', '0', $error), 'a job for the current date');
like($error, qr/^NetScheduleJobAdd\(\): .*\(50\)$/, 'is not supported');
ok(!Quenra::AddJob('elsewhere', 'x', '0', '1', '0', '1', '1', $error), 'another server');
like($error, qr/\(53\)$/, 'is not reachable');

open(my $crontab, '<', "$folder/crontab") or die "crontab: $!";
my @lines = grep { !/^(#|SHELL=)/ } <$crontab>;
my $user = getpwuid($>);
is_deeply(\@lines, [ "30 14 * * 1,0 $user echo 50\\%\n", "0 1 1,2 * * $user report\n" ], 'the crontab lines');

my (%jobs, @systems);
ok(Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error), 'listing');
is_deeply(\@systems, [], 'no systems for the local listing');
is_deeply($jobs{1}, { DaysOfMonth => '', DaysOfWeek => 'Monday, Sunday', JobTime => '14:30 PM',
    Command => 'echo 50%', Flags => 'Run periodically, Non-interactive', Server => '' }, 'job 1');
is($jobs{2}{DaysOfMonth}, '1, 2', 'job 2\'s days');
ok(Quenra::AllScheduledJobs('1', \%jobs, \@systems, $error), 'listing every system');
is(scalar(@systems), 1, 'this computer');
is($jobs{2}{Server}, $systems[0], 'named by it');

ok(Quenra::DeleteJob('', '1', $error), 'deleted');
ok(!Quenra::DeleteJob('', '1', $error), 'not twice');
like($error, qr/^NetScheduleJobDel\(\): /, 'with the error text');
Quenra::AllScheduledJobs('0', \%jobs, \@systems, $error);
is_deeply([ keys %jobs ], [ 2 ], 'one job left');
ok(Quenra::DeleteJob('', '2', $error), 'the last one');

done_testing();
