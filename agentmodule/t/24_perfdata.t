# Performance counters from /proc, with rates against the samples of the
# previous call in a private raw sample file.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $folder = tempdir(CLEANUP => 1);
my $file = "$folder/samples.raw";
my @objects = ('Processor', 'Memory', 'System', 'Nothing Here');
my @counters = ('% Processor Time', 'Available Bytes', 'Threads', 'Anything');
my @instances = ('_Total', '', '', '');
my @indexes = ('', '', '', '');
my (@valid, @results, @scale, @scaled);

sub sample {
    return Quenra::GetPerfDataEx(\@objects, \@counters, \@instances, \@indexes, 0, $file, \@valid, \@results,
        \@scale, \@scaled);
}

ok(sample(), 'collected');
is_deeply(\@valid, [ 1, 1, 1, 0 ], 'the unknown object is not added');
is(-s $file, 4 * 40, 'one raw sample a counter');
is($results[0], 0, 'no rate from one sample');
ok($results[1] > 0, 'available bytes');
is($scale[1], 1e-6, 'its default scale');
is($scaled[1], $results[1] * 1e-6, 'scaled');
ok($results[2] > 0, 'threads');
is($results[3], 0, 'nothing for the unknown object');

my $sum = 0;
$sum += $_ for 1 .. 3_000_000;
ok(sample(), 'collected again');
ok($results[0] >= 0 && $results[0] <= 100, "processor time $results[0] is a share");
is($scale[0], 1, 'and computed');

# Old samples larger than the counters now, as after a restart or from a
# file of other counters, give no rate: not a negative one, nor one that
# takes the difference as having wrapped.
my $tenSecondsAgo = (time() - 10 + 11_644_473_600) * 10_000_000;
for my $old ([ 2**62, 0 ], [ -1, 0 ], [ -9_223_372_036_854_775_808, 0 ]) {
    my @larger = map { pack('V x4 Q< q< q< V x4', 0, $tenSecondsAgo, $old->[0], $old->[1], 0) } 1 .. 2;
    open(my $raw, '>:raw', "$folder/restart.raw") or die;
    print {$raw} @larger;
    close($raw);
    ok(Quenra::GetPerfDataEx([ 'System', 'Processor' ], [ 'Context Switches/sec', '% Processor Time' ],
        [ '', '_Total' ], [ '', '' ], 0, "$folder/restart.raw", \@valid, \@results, \@scale, \@scaled),
        "collected against $old->[0], $old->[1]");
    is_deeply([ @results, @scaled ], [ 0, 0, 0, 0 ], "no rate against $old->[0], $old->[1]");
}

my @none;
ok(!Quenra::GetPerfDataEx(\@none, \@none, \@none, \@none, 0, "$folder/other.raw", \@valid, \@results, \@scale,
    \@scaled), 'an empty list collects nothing');
ok(!-e "$folder/other.raw", 'and leaves no file');
# A name with a NUL byte names no counter and a path with one no file: the
# system would read them only up to the NUL, as Memory or nul.raw.
my @memory = ("Memory\0x", 'Memory', 'Memory', 'Memory');
my @bytes = ('Available Bytes', "Available Bytes\0x", 'Available Bytes', 'Available Bytes');
my @instance = ('', '', "\0x", '');
ok(Quenra::GetPerfDataEx(\@memory, \@bytes, \@instance, [ '', '', '', '' ], 0, "$folder/nul.raw\0x", \@valid,
    \@results, \@scale, \@scaled), 'collected without a file');
is_deeply(\@valid, [ 0, 0, 0, 1 ], 'no counter with a NUL byte is added');
ok($results[3] > 0, 'the counter named whole');
ok(!-e "$folder/nul.raw", 'no file of another name');

# The instance index names the n-th instance of its name, and only #0 is
# there. A number past 32 bits is held at the largest, naming none: not the
# instance of its low bits.
my @index = ('', '0', '1', 2**32, 2**32 * 2, '-1');
my @processor = map { 'Processor' } @index;
ok(Quenra::GetPerfDataEx(\@processor, [ map { '% Processor Time' } @index ], [ map { '_Total' } @index ], \@index,
    0, "$folder/index.raw", \@valid, \@results, \@scale, \@scaled), 'collected by instance index');
is_deeply(\@valid, [ 1, 1, 0, 0, 0, 1 ], 'only the first instance and no index are added');

# A link planted at the sample file's name, as another user may in a shared
# folder, is never followed: no file is made where it leads, and no file of
# another is read into the samples.
my $elsewhere = tempdir(CLEANUP => 1);
symlink("$elsewhere/made", "$folder/dangling.raw") or die "symlink: $!";
ok(Quenra::GetPerfDataEx(\@objects, \@counters, \@instances, \@indexes, 0, "$folder/dangling.raw", \@valid,
    \@results, \@scale, \@scaled), 'collected beside a dangling link');
ok(!-e "$elsewhere/made", 'no file made where the link leads');
my $secret = 'x' x 400;
open(my $kept, '>', "$elsewhere/kept") or die "open: $!";
print {$kept} $secret;
close($kept);
symlink("$elsewhere/kept", "$folder/linked.raw") or die "symlink: $!";
ok(Quenra::GetPerfDataEx(\@objects, \@counters, \@instances, \@indexes, 0, "$folder/linked.raw", \@valid,
    \@results, \@scale, \@scaled), 'collected beside a link to a file');
my $stored = -f "$folder/linked.raw" && !-l "$folder/linked.raw"
    ? do { local (@ARGV, $/) = ("$folder/linked.raw"); <> } : '';
unlike($stored, qr/x{40}/, 'no byte of the file the link leads to is stored');
is(do { local (@ARGV, $/) = ("$elsewhere/kept"); <> }, $secret, 'which is left as it was');

no_leaks_ok { sample() } 'no leaks';

done_testing();
