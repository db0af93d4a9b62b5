#!/usr/bin/perl
# The cost of a call into the module (lock, usage check, output through
# Perl's standard output) against an empty Perl sub and against a Perl sub
# that prints the same line, on 1 and on 8 threads. Prints the ratios.
use strict;
use warnings;
use lib '@QUENRA_PERL_FOLDER@';
use Config;
use Time::HiRes qw(time);
use Quenra;

my $calls = 200_000;
open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";
open(my $report, '>&', \*STDERR) or die "stderr: $!";

sub empty { }
sub hello { print "Hello, world!\n"; }

# Seconds for `$calls` calls of `$code` on each of `$threads` threads.
sub timed {
    my ($threads, $code) = @_;
    my $run = sub { $code->() for 1 .. $calls; return 1 };
    my $start = time;
    if ($threads == 1) {
        $run->();
    } else {
        my @workers = map { threads->create($run) } 1 .. $threads;
        $_->join() for @workers;
    }
    return time - $start;
}

my @counts = (1);
if ($Config{useithreads}) {
    require threads;
    push @counts, 8;
}
for my $threads (@counts) {
    my $module = timed($threads, \&Quenra::Hello);
    my $empty = timed($threads, \&empty);
    my $perl = timed($threads, \&hello);
    printf $report "%d thread(s), %d calls each: Quenra::Hello %.3f s, empty sub %.3f s (ratio %.2f), "
        . "printing sub %.3f s (ratio %.2f)\n", $threads, $calls, $module, $empty, $module / $empty, $perl,
        $module / $perl;
}
