# Hello writes its line through Perl's standard output: on a pipe the
# module's lines and the script's own keep their order. A die while the
# module writes a line (an output layer whose WRITE dies) goes on to the
# script and leaves neither a descriptor nor memory behind.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(private_registry skip_growth_under_sanitizer);
use Test::More;

my $folder;
BEGIN {
    $folder = private_registry();
    mkdir("$folder/logs") or die "logs: $!";
    $ENV{TARNWELL_EVENTLOG_FOLDER} = "$folder/logs";
}
use Quenra;

my $include = join(' ', map { "-I$_" } grep { !ref } @INC);
my $piped = `$^X $include -MQuenra -e 'print "before\\n"; my \@r = Quenra::Hello(); print scalar(\@r), "\\n"; Quenra::Hello(); print "after\\n"'`;
is($piped, "before\nHello, world!\n0\nHello, world!\nafter\n", 'Hello keeps its place and returns an empty list');

my $died = `$^X $include -MQuenra -e 'eval { Quenra::Hello(1) }; print \$@; Quenra::Hello()'`;
like($died, qr/^Usage: Quenra::Hello\(\) at -e line 1\.\nHello, world!\n\z/, 'after a usage death the module still answers');

# An output layer that refuses the lines matching $refused, and passes on
# every other one.
our $refused;
package Refusing {
    sub PUSHED { bless {}, $_[0] }
    sub FILL { undef }
    sub WRITE {
        my ($self, $buffer, $below) = @_;
        die "WRITE refused\n" if defined $main::refused && $buffer =~ $main::refused;
        print {$below} $buffer;
        return length $buffer;
    }
}
package main;

sub memory_kib {
    open(my $status, '<', '/proc/self/status') or die "status: $!";
    while (<$status>) { return $1 if /^VmRSS:\s+(\d+) kB/ }
    die 'no VmRSS';
}

sub descriptors {
    opendir(my $listing, '/proc/self/fd') or die "fd: $!";
    return scalar(grep { !/^\./ } readdir($listing));
}

open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";
binmode(STDOUT, ':via(Refusing)') or die "binmode: $!";
my $samples = "$folder/samples.raw";
my (@valid, @results, @scale, @scaled);
sub sample {
    return Quenra::GetPerfDataEx([ 'Memory' ], [ 'Available Bytes' ], [ '' ], [ '' ], 1, $samples, \@valid, \@results,
        \@scale, \@scaled);
}
sub write_event { return Quenra::WriteEventLog('', 'Tester', 'information', 0, 1, [ 'written' ]) }

# A die in a layer's WRITE costs Perl itself some memory each time: what a
# call may grow the process by is measured against as many deaths of the
# script's own print.
sub perl_own_growth {
    my ($repeats) = @_;
    local $refused = qr/^/;
    my $before = memory_kib();
    eval { print "a line\n" } for 1 .. $repeats;
    return memory_kib() - $before;
}

# [ name, the line refused, the call, its repeats, what is measured ]
for my $case (
    [ 'counters with the sample file open', qr/^# Opened temporay file/, \&sample, 200, 'descriptors' ],
    [ 'counters with the query open', qr/^# ::PdhOpenQuery\(\)/, \&sample, 20_000, 'memory' ],
    [ 'an event with its source registered', qr/^hLog = /, \&write_event, 100_000, 'memory' ]) {
    my ($name, $line, $call, $repeats, $measured) = @$case;
    local $refused = $line;
    ok(!eval { $call->(); 1 }, "$name: the call stops");
    is($@, "WRITE refused\n", "$name: with the layer's error");
    eval { $call->() } for 1 .. 200;
    if ($measured eq 'descriptors') {
        my $before = descriptors();
        eval { $call->() } for 1 .. $repeats;
        is(descriptors(), $before, "$name: $repeats deaths leave no descriptor open");
    } else {
      SKIP: {
        skip_growth_under_sanitizer(1);
        my $allowed = perl_own_growth($repeats) + 1024;
        my $before = memory_kib();
        eval { $call->() } for 1 .. $repeats;
        cmp_ok(memory_kib() - $before, '<', $allowed, "$name: $repeats deaths leave no memory behind");
      }
    }
}
ok(sample(), 'the counters are read once the layer takes the lines');
ok(write_event(), 'and the event is written');

done_testing();
