# The SNMP functions against a private snmpd on loopback, and a module tree
# without QUENRA_SNMP.
use strict;
use warnings;
use File::Temp qw(tempdir);
use IO::Socket::INET;
use POSIX qw(WNOHANG);
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder tree_without skip_growth_under_sanitizer);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $folder = tempdir(CLEANUP => 1);
$ENV{MIBS} = '';
$ENV{SNMP_PERSISTENT_DIR} = "$folder/persist";
mkdir("$folder/persist") or die "persist: $!";

# A UDP port of 127.0.0.1 that no one uses at the moment.
my $probe = IO::Socket::INET->new(Proto => 'udp', LocalAddr => '127.0.0.1', LocalPort => 0) or die "udp: $!";
my $port = $probe->sockport;
close($probe);
my $agent = "127.0.0.1:$port";

# The community "short" sees only one object, whose identifier is shorter
# than MIB-II's, which a pass script of snmpd answers.
open(my $pass, '>', "$folder/short.sh") or die "short.sh: $!";
print $pass "case \"\$1 \$2\" in '-g .1.3.5.1'|'-n .1.3.5') echo .1.3.5.1; echo integer; echo 7;; esac\n";
close($pass);
open(my $config, '>', "$folder/snmpd.conf") or die "snmpd.conf: $!";
print $config "agentAddress udp:$agent\n", "view tw included .1.3.6.1.2.1.1\n",
    "view tw included .1.3.6.1.4.1.2021.10.1\n", "rocommunity public 127.0.0.1 -V tw\n",
    "rwcommunity private 127.0.0.1 -V tw\n", "view short included .1.3.5\n", "rocommunity short 127.0.0.1 -V short\n",
    "pass .1.3.5 /bin/sh $folder/short.sh\n", "[snmp] persistentDir $folder/persist\n";
close($config);

my $snmpd = fork() // die "fork: $!";
if ($snmpd == 0) {
    open(STDOUT, '>', '/dev/null');
    open(STDERR, '>', '/dev/null');
    exec('/usr/sbin/snmpd', '-f', '-Lf', "$folder/snmpd.log", '-C', '-c', "$folder/snmpd.conf", '-I', '-smux')
        or POSIX::_exit(127);
}
END {
    local $?;
    if ($snmpd) {
        kill('TERM', $snmpd);
        waitpid($snmpd, 0);
    }
}
my $ready = 0;
for (1 .. 200) {
    last if ($ready = system('/usr/bin/snmpget', '-v1', '-c', 'public', '-t', '0.2', '-r', '0', '-Oqv', $agent,
        '1.3.6.1.2.1.1.5.0') == 0);
    die 'snmpd ended' if waitpid($snmpd, WNOHANG) == $snmpd;
    select(undef, undef, undef, 0.05);
}
ok($ready, 'snmpd answers') or BAIL_OUT('no snmpd');

my $names = '1.3.6.1.4.1.2021.10.1.2';
my (@data, @errors, $error);
is(Quenra::SNMPGetData($agent, 'public', 1, [$names], \@data, \@errors, $error), 1, 'a table read');
is_deeply(\@data, [qw(Load-1 Load-5 Load-15)], 'the column, row by row');
Quenra::SNMPGetData($agent, 'public', 0, ["$names.1"], \@data, \@errors, $error);
is_deeply(\@data, [qw(Load-1 Load-5 Load-15 Load-1)], 'a second call appends');

my (@raw, @oids);
@data = ();
is(Quenra::SNMPGetDataAndOIDs($agent, 'public', 0, ["$names.2", '1.3.6.1.2.1.1.99.0'], \@data, \@raw, \@oids,
    \@errors, $error), 1, 'one unknown object');
is_deeply(\@data, ['Load-5', ' '], 'the values one by one');
is_deeply(\@oids, ["$names.2", ' '], 'the identifiers one by one');
is($errors[1], 'SnmpMgrRequest(): The requested operation identified an unknown variable.', 'its error');
# Empty elements first keep their places: each is an object of its own, so
# the values stay beside the objects asked for.
for my $mibs ([ '', "$names.2" ], [ '', '', "$names.2" ]) {
    @data = @errors = ();
    my @blanks = (' ') x (@$mibs - 1);
    is(Quenra::SNMPGetData($agent, 'public', 0, $mibs, \@data, \@errors, $error), 1, scalar(@$mibs) . ' objects');
    is_deeply(\@data, [ @blanks, 'Load-5' ], 'a value per object, in their order');
    is(scalar(@errors), scalar(@$mibs), 'an error entry per object');
}

is(Quenra::SNMPSetData($agent, 'private', '1.3.6.1.2.1.1.4.0', 'admin', 'octetstring', $error), 1, 'a SET');
is(Quenra::SNMPSetData($agent, 'private', '1.3.6.1.2.1.1.4.0', '1', 'float', $error), 0, 'an unknown type');
is($error, 'Invalid field type: float', 'its text');
# A text with a NUL byte names no agent, community or object: the library
# would read it only up to the NUL, and a list of objects would end there.
my $contact = '1.3.6.1.2.1.1.4.0';
for my $case (
    [ 'SNMPSetData', sub { Quenra::SNMPSetData("$agent\0x", 'private', $contact, 'x', 'octetstring', $error) } ],
    [ 'SNMPSetData', sub { Quenra::SNMPSetData($agent, "private\0x", $contact, 'x', 'octetstring', $error) } ],
    [ 'SNMPSetData', sub { Quenra::SNMPSetData($agent, 'private', "$contact\0.1", 'x', 'octetstring', $error) } ],
    [ 'SNMPSetData', sub { Quenra::SNMPSetData($agent, 'private', $contact, "x\0y", 'octetstring', $error) } ],
    [ 'SNMPSetData', sub { Quenra::SNMPSetData($agent, 'private', $contact, 'x', "octetstring\0x", $error) } ],
    [ 'SNMPGetData', sub { Quenra::SNMPGetData($agent, "public\0x", 0, [$contact], \@data, \@errors, $error) } ],
    [ 'SNMPGetData', sub { Quenra::SNMPGetData($agent, 'public', 0, ["$contact\0x", $contact], \@data, \@errors, $error) } ],
    [ 'SNMPAllMIBs', sub { Quenra::SNMPAllMIBs($agent, "public\0x", 'system', \@oids, \@data, \@data, \@data, $error) } ],
) {
    my ($name, $call) = @$case;
    @data = @errors = @oids = ();
    is($call->(), 0, "$name refuses a text with a NUL byte");
    like($error, qr/^$name: .*\(87\)$/, 'the parameter is not valid');
    is_deeply([@data, @errors, @oids], [], 'nothing read');
}
@data = ();
Quenra::SNMPGetData($agent, 'public', 0, [$contact], \@data, \@errors, $error);
is_deeply(\@data, ['admin'], 'the contact is as it was');

my (@strings);
@oids = @data = @raw = ();
is(Quenra::SNMPAllMIBs($agent, 'public', 'standard private', \@oids, \@strings, \@data, \@raw, $error), 1,
    'a walk of everything');
is($error, 'OK', 'it ends at the last object');
is(scalar(@oids), scalar(@strings), 'a name per object');
ok((grep { $_ eq '1.3.6.1.2.1.1.4.0' } @oids), 'the contact is among them');
is(Quenra::SNMPConfigure(500, 9), 1, 'SNMPConfigure');

# The directive line: on standard output, before anything the script prints
# afterwards; only while the table number's high 16 bits are zero. A number
# past 32 bits is held at the largest, which reads tables: not the number of
# its low bits, which for 2**32 would read single objects and write the line.
my $inc = module_folder();
for my $case ([0, 1, "$names.1"], [1, 1, $names], [65536, 0, "$names.1"], [65537, 0, $names], [2**32, 0, $names],
    [2**32 + 1, 0, $names]) {
    my ($table, $directive, $object) = @$case;
    my $script = 'my (@d, @e, $x); Quenra::SNMPGetData($ARGV[0], "public", $ARGV[1], [$ARGV[2]], \@d, \@e, $x);'
        . ' print "after $d[0]\n";';
    open(my $pipe, '-|', $^X, "-I$inc", '-MQuenra', '-e', $script, $agent, $table, $object) or die "perl: $!";
    my $output = do { local $/; <$pipe> };
    close($pipe);
    is($output, ($directive ? "# \@{{SNMP_AGENT $agent\n" : '') . "after Load-1\n", "table $table");
}
my $walk = 'my (@a, @b, @c, @d, $x); Quenra::SNMPAllMIBs($ARGV[0], "public", "system", \@a, \@b, \@c, \@d, $x);'
    . ' print "walked\n";';
open(my $walker, '-|', $^X, "-I$inc", '-MQuenra', '-e', $walk, $agent) or die "perl: $!";
is(do { local $/; <$walker> }, "walked\n", 'no directive line after a walk');
close($walker);

# The line the library writes where a walk meets an identifier too short is
# on standard output after the script's line before the walk and before its
# next line, and only once: a child
# the script forks afterwards and that ends with exit, flushing the C
# library's buffers, does not write it again.
for my $end ('exit 0', 'POSIX::_exit(0)') {
    my $short = 'use POSIX (); alarm(20); print "before\n"; my (@a, @b, @c, @d, $x);'
        . ' Quenra::SNMPAllMIBs($ARGV[0], "short", "system", \@a, \@b, \@c, \@d, $x); print "walked\n";'
        . " my \$child = fork() // die; if (!\$child) { $end } waitpid(\$child, 0); print \"parent\\n\";";
    open(my $shorter, '-|', $^X, "-I$inc", '-MQuenra', '-e', $short, $agent) or die "perl: $!";
    is(do { local $/; <$shorter> }, "before\nToo short\nwalked\nparent\n", "a short identifier, a child that ends with $end");
    close($shorter);
}

no_leaks_ok {
    my (@d, @e, $x);
    Quenra::SNMPGetData($agent, 'public', 65536, ["$names.1"], \@d, \@e, $x);
} 'no leaks';

# A die while the directive line is written (an output layer whose WRITE
# dies) leaves none of the lists the library answered with behind.
package Refusing {
    sub PUSHED { bless {}, $_[0] }
    sub FILL { undef }
    sub WRITE { die "WRITE refused\n" }
}
package main;
sub memory_kib {
    open(my $status, '<', '/proc/self/status') or die "status: $!";
    while (<$status>) { return $1 if /^VmRSS:\s+(\d+) kB/ }
    die 'no VmRSS';
}
{
    my $system = [ map { "1.3.6.1.2.1.1.$_.0" } (1 .. 7) x 8 ];
    open(my $saved, '>&', \*STDOUT) or die $!;
    open(STDOUT, '>', '/dev/null') or die $!;
    binmode(STDOUT, ':via(Refusing)') or die "binmode: $!";
    my $read = sub { Quenra::SNMPGetData($agent, 'public', 0, $system, \my @d, \my @e, my $x) };
    my $stopped = !eval { $read->(); 1 };
    my $died = $@;
    eval { $read->() } for 1 .. 100;
    # Perl's own cost of as many deaths in a layer, then the reads'.
    my $before = memory_kib();
    eval { print "a line\n" } for 1 .. 1_000;
    my $allowed = memory_kib() - $before + 1024;
    $before = memory_kib();
    eval { $read->() } for 1 .. 1_000;
    my $grown = memory_kib() - $before;
    open(STDOUT, '>&', $saved) or die $!;
    ok($stopped, 'a read whose directive line cannot be written stops');
    is($died, "WRITE refused\n", "with the layer's error");
    SKIP: {
        skip_growth_under_sanitizer(1);
        cmp_ok($grown, '<', $allowed, '1,000 such reads of 56 objects leave no memory behind');
    }
}

# A copy of the module tree without the library.
my $tree = tree_without('QUENRA_SNMP');
local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
my $missing = 'my @d = ("kept"); my (@e, $x); print Quenra::SNMPGetData($ARGV[0], "public", 0, ["1.3"], \@d, \@e, $x),'
    . ' "[$x][@d]", Quenra::SNMPConfigure(1000, 1);';
open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', $missing, $agent) or die "perl: $!";
is(do { local $/; <$without> }, '0[Cannot load library QUENRA_SNMP.dll][kept]0', 'without the library');
close($without);

done_testing();
