# Arguments read as the script sees them, also through magic ($1, $&, tied
# scalars and arrays), and results that cannot be stored: a restricted or
# read-only hash is refused with the usage text before anything is done, and
# a die while results are stored (a tied variable whose STORE dies) leaves
# neither memory nor an open handle behind.
use strict;
use warnings;
use Cwd ();
use File::Temp qw(tempdir);
use Hash::Util qw(lock_keys lock_hash);
use Test::More;

my $folder;
BEGIN {
    $folder = tempdir(CLEANUP => 1);
    for my $dir ("$folder/registry", "$folder/logs") {
        mkdir($dir) or die "$dir: $!";
    }
    $ENV{TARNWELL_REGISTRY_MACHINE} = "$folder/registry";
    $ENV{TARNWELL_EVENTLOG_FOLDER} = "$folder/logs";
}
use Quenra;

package Held {
    sub TIESCALAR { my ($class, $value) = @_; return bless \$value, $class }
    sub FETCH { ${ $_[0] } }
    sub STORE { ${ $_[0] } = $_[1] }
}
package Refusing {
    # Remembers what it was given, then dies.
    sub TIESCALAR { bless [], $_[0] }
    sub FETCH { 0 }
    sub STORE { $main::given = $_[1]; die "STORE refused\n" }
    sub TIEHASH { bless {}, $_[0] }
    sub CLEAR { }
    sub FIRSTKEY { undef }
}
package Row {
    sub TIEARRAY { my ($class, @values) = @_; return bless [@values], $class }
    sub FETCHSIZE { scalar @{ $_[0] } }
    sub FETCH { $_[0][ $_[1] ] }
}
package main;

our $given;

sub memory_kib {
    open(my $status, '<', '/proc/self/status') or die "status: $!";
    while (<$status>) { return $1 if /^VmRSS:\s+(\d+) kB/ }
    die 'no VmRSS';
}

# Reading through magic.
my $file = "$folder/sum.txt";
open(my $out, '>', $file) or die $!;
print $out "some bytes\n";
close($out);
my ($expected, $checksum) = ('', '');
ok(Quenra::ChecksumFile($file, $expected), 'the checksum of a plain text');
# $1 read last when it was undefined: only its get-magic knows the match.
my $unset = ('x' =~ /x/ && $1);
if ("path=$file" =~ /^path=(.*)$/) {
    ok(Quenra::ChecksumFile($1, $checksum), '$1 reads as its text');
    is($checksum, $expected, 'the same checksum');
}
if ("<$file>" =~ m{/[^>]+}) {
    $checksum = '';
    ok(Quenra::ChecksumFile($&, $checksum), '$& reads as its text');
    is($checksum, $expected, 'the same checksum');
}
tie my $tied, 'Held', $file;
$checksum = '';
ok(Quenra::ChecksumFile($tied, $checksum), 'a tied scalar reads as what it fetches');
is($checksum, $expected, 'the same checksum');
tie my @row, 'Row', $file;
$checksum = '';
ok(Quenra::ChecksumFile($row[0], $checksum), 'so does an element of a tied array');
is($checksum, $expected, 'the same checksum');
tie my @suffixes, 'Row', '.TXT';
my @found;
is(Quenra::BuildFileList($folder, 0, \@suffixes, \@found), 1, 'a tied array reads element by element');
is_deeply(\@found, [$file], 'the file of its suffix found');
tie my $machine, 'Held', 0x80000002;
my ($key, $disposition) = ('old', 'old');
ok(Quenra::RegCreateKeyEx($machine, 'Software', 0, '', 0, 0, '', $key, $disposition), 'a tied integer reads too');
ok(Quenra::RegCloseKey($key), 'closed');

# Result references read through magic: a tied scalar, also once it holds
# another reference than at its last fetch, and an element of a tied hash.
package Fields {
    require Tie::Hash;
    our @ISA = ('Tie::StdHash');
}
package main;
my (@first, @second);
tie my $rights_list, 'Held', \@first;
ok(eval { Quenra::AllUserRights($rights_list, [], [], []) }, 'a tied scalar holding an array reference');
ok(@first > 0, 'the array it fetches holds the rights');
(tied $rights_list)->STORE(\@second);
@first = ();
ok(eval { Quenra::AllUserRights($rights_list, [], [], []) }, 'the same scalar holding another reference');
ok(@second > 0 && !@first, 'the rights go into the array it fetches now');
tie my %settings, 'Fields';
$settings{rights} = {};
ok(eval { Quenra::GetKnownRights($settings{rights}) }, 'an element of a tied hash holding a hash reference');
ok(keys %{ $settings{rights} } > 0, 'the hash it fetches holds the rights');

# Result hashes that cannot take results.
my $usage = qr/^Usage: Quenra::GetKnownRights\(rights\) at /;
my %locked = (kept => 1);
lock_keys(%locked);
ok(!eval { Quenra::GetKnownRights(\%locked); 1 }, 'a restricted hash is refused');
like($@, $usage, 'with the usage text');
is_deeply(\%locked, { kept => 1 }, 'and left as it was');
my %sealed = (kept => 1);
lock_hash(%sealed);
ok(!eval { Quenra::GetKnownRights(\%sealed); 1 }, 'a locked hash is refused');
like($@, $usage, 'with the usage text');
my %read_only = (kept => 1);
Internals::SvREADONLY(%read_only, 1);
ok(!eval { Quenra::GetKnownRights(\%read_only); 1 }, 'a read-only hash is refused');
like($@, $usage, 'with the usage text');
my %rights;
ok(Quenra::GetKnownRights(\%rights) && keys %rights > 0, 'a plain hash takes the rights');

# A die while the results are stored: into a tied hash whose STORE dies, and
# into a tied scalar whose STORE dies.
tie my %refusing, 'Refusing';
ok(!eval { Quenra::GetKnownRights(\%refusing); 1 }, 'a STORE that dies stops the call');
is($@, "STORE refused\n", 'with its own error');
my ($made, $made_disposition) = ('old', 'old');
ok(Quenra::RegCreateKeyEx(0x80000002, 'Software\\Tarnwell', 0, '', 0, 0, '', $made, $made_disposition),
    'a key to open');
ok(Quenra::RegCloseKey($made), 'closed');
tie my $handle, 'Refusing';
$given = undef;
ok(!eval { Quenra::RegOpenKey(0x80000002, 'Software\\Tarnwell', $handle); 1 }, 'a handle that cannot be stored');
is($@, "STORE refused\n", 'dies with the STORE error');
ok(defined $given && $given > 0, 'the store was given the handle');
ok(!Quenra::RegCloseKey($given), 'and the key was closed again, not left open');
ok(Quenra::RegOpenKey(0x80000002, 'Software\\Tarnwell', my $next), 'the module lock was released');
ok(Quenra::RegCloseKey($next), 'closed');
{
    # WriteEventLog traces its steps on standard output.
    open(my $saved, '>&', \*STDOUT) or die "dup: $!";
    open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";
    my $written = Quenra::WriteEventLog('', 'Tester', 'information', 0, 1, [ 'written' ]);
    open(STDOUT, '>&', $saved) or die "dup: $!";
    ok($written, 'a record in the Application log');
}
ok(Quenra::OpenEventLog(my $log, '', 'Application'), 'an event log opens');
ok(Quenra::CloseEventLog($log), 'and closes');
tie my $cursor, 'Refusing';
$given = undef;
ok(!eval { Quenra::OpenEventLog($cursor, '', 'Application'); 1 }, 'a cursor that cannot be stored');
is($@, "STORE refused\n", 'dies with the STORE error');
ok(defined $given && $given > 0, 'the store was given the cursor');
ok(!Quenra::CloseEventLog($given), 'and the cursor was closed again');
# Found records go in as a table: its keys are made once for all records.
my @search = ([ 'Application' ], -1, '', -1, '', '', '', '');
ok(!eval { Quenra::FindEventRecords(@search, \%refusing); 1 }, 'found records that cannot be stored');
is($@, "STORE refused\n", 'die with the STORE error');
eval { Quenra::FindEventRecords(@search, \%refusing) } for 1 .. 1_000;
my $searched_from = memory_kib();
eval { Quenra::FindEventRecords(@search, \%refusing) } for 1 .. 100_000;
cmp_ok(memory_kib() - $searched_from, '<', 4 * 1024,
    '100,000 searches into a tied hash whose STORE dies grow the process by less than 4 MB');
is(Quenra::FindEventRecords(@search, \my %found), 1, 'and the search still stores into a plain hash');

# A match variable is read-only as an output too: the call dies with Perl's
# read-only error, as an assignment to it would, and before it makes the key.
if ('Software\\Made' =~ /^(Software\\(Made))$/) {
    for my $case ([ '$1', sub { \@_ }->($1) ], [ '$&', sub { \@_ }->($&) ], [ '$+', sub { \@_ }->($+) ]) {
        my ($name, $aliased) = @$case;
        ok(!eval { Quenra::RegCreateKeyEx(0x80000002, 'Software\\Made', 0, '', 0, 0, '', $aliased->[0], my $d); 1 },
            "$name as the key's output dies");
        like($@, qr/^Modification of a read-only value attempted at /, "$name: with Perl's read-only error");
        ok(!Quenra::RegOpenKey(0x80000002, 'Software\\Made', my $none), "$name: and the key is not made");
        ok(!eval { Quenra::CurrentDirectory($aliased->[0]); 1 }, "$name as a text output dies");
        like($@, qr/^Modification of a read-only value attempted at /, "$name: with Perl's read-only error");
    }
    is($1, 'Software\\Made', '$1 still holds its match');
}

# Outputs into hash and array elements that are not there yet: Perl hands
# such an element over as a stand-in that makes it only when it is assigned.
my (%outputs, @outputs);
ok(Quenra::CurrentDirectory($outputs{folder}) && Quenra::CurrentDirectory($outputs[2]), 'outputs into new elements');
ok(Quenra::ChecksumFile($file, $outputs{checksum}), 'a text output into a new element');
is_deeply([ \%outputs, \@outputs ],
    [ { folder => Cwd::getcwd(), checksum => $expected }, [ undef, undef, Cwd::getcwd() ] ],
    'the elements hold the results');
my $opened = Quenra::RegOpenKey(0x80000002, 'Software\\Tarnwell', $outputs{key});
ok($opened && Quenra::RegSetValueEx($outputs{key}, 'Count', 0, 4, 7), 'a number to read');
ok(Quenra::RegQueryValueEx($outputs{key}, 'Count', 0, $outputs{type}, $outputs{count}), 'read into new elements');
is_deeply([ @outputs{qw(type count)} ], [ 4, 7 ], 'the type and the number');
# So do substr, pos and vec: what is assigned to them goes into the string.
my ($folder_text, $at, $bits) = ('<>', 'x' x 100, '');
ok(Quenra::CurrentDirectory(substr($folder_text, 1, 0)), 'a text output into a substr');
is($folder_text, '<' . Cwd::getcwd() . '>', 'the string holds the text');
ok(Quenra::RegQueryValueEx($outputs{key}, 'Count', 0, pos($at), vec($bits, 0, 8)), 'integer outputs into a pos and a vec');
is_deeply([ pos($at), vec($bits, 0, 8) ], [ 4, 7 ], 'the position and the string hold the type and the number');
ok(Quenra::RegCloseKey($outputs{key}), 'an output with its own set-magic as well');

# Outputs that are elements of the call's own result array or hash: emptying
# the result lets go of them, and the results stored next are not written
# over by the outputs the call assigns after them.
ok(Quenra::GetDriveInfo(\my @drives, \my @local, my $sysdisk, my $winnt, my $system32), 'the drives');
my @within = ('old', 'old', 'old');
ok(Quenra::GetDriveInfo(\@within, \my @also_local, @within[0 .. 2]), 'outputs into elements of a result array');
is_deeply(\@within, \@drives, 'the result array holds the drives');
my %session_within = (error => 'old');
ok(Quenra::LoggedOnUsers(\my %logged_on, \%session_within, $session_within{error}), 'an output into a result hash');
ok(!exists $session_within{error}, 'the emptied hash does not take the output');

# Outputs into variables that held characters come back as the module's
# bytes all the same: [ name, call into $out, the bytes ].
$ENV{TW_ARGUMENTS_TEXT} = "caf\xC3\xA9";
my $binary_key;
ok(Quenra::RegOpenKey(0x80000002, 'Software\\Tarnwell', $binary_key), 'a key for bytes');
ok(Quenra::RegSetValueEx($binary_key, 'Raw', 0, 3, "\0\x01\xFF"), 'binary data to read');
for my $case ([ 'a text', sub { Quenra::ExpandEnvironmentStrings('%TW_ARGUMENTS_TEXT%', $_[0]) }, "caf\xC3\xA9" ],
    [ 'binary data', sub { Quenra::RegQueryValueEx($binary_key, 'Raw', 0, my $type, $_[0]) }, "\0\x01\xFF" ],
    [ 'a text converted in place', sub { $_[0] = "caf\xE9"; utf8::upgrade($_[0]); Quenra::MultiByteToUTF8($_[0], my $e) },
        "caf\xC3\xA9" ]) {
    my ($name, $call, $bytes) = @$case;
    for my $held ("\x{263A}", do { my $t = "caf\xE9"; utf8::upgrade($t); $t }) {
        my $out = $held;
        ok($call->($out), "$name into a variable that held characters");
        ok(!utf8::is_utf8($out), "$name comes back as bytes");
        is($out, $bytes, "$name: the bytes");
    }
}
ok(Quenra::RegCloseKey($binary_key), 'the key for bytes closed');

# Repeated, none of it grows the process.
for my $case ([ 'a restricted hash', \%locked ], [ 'a tied hash whose STORE dies', \%refusing ]) {
    my ($name, $hash) = @$case;
    eval { Quenra::GetKnownRights($hash) } for 1 .. 200;
    my $before = memory_kib();
    eval { Quenra::GetKnownRights($hash) } for 1 .. 20_000;
    my $grown = memory_kib() - $before;
    cmp_ok($grown, '<', 16 * 1024, "20,000 calls into $name grow the process by less than 16 MB");
}

done_testing();
