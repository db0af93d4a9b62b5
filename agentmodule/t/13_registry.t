# The registry convenience functions on a private registry.
use strict;
use warnings;
use Test::More;
use Test::LeakTrace;

use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(private_registry);

BEGIN { private_registry() }
use Quenra;

my $machine = 0x80000002;
my $error = 'old';
ok(Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', '', 'Software', $error), 'a key below the root');
is($error, '', 'no error');
ok(Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', 'Software', 'Tarnwell', $error), 'a subkey');
ok(Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', 'Software', 'Tarnwell', $error), 'again: it exists');
is($error, '', 'still no error');
ok(!Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', 'Missing', 'Tarnwell', $error), 'below a missing key');
like($error, qr/^Opening registry key: .*\(2\)$/, 'the open error');
ok(!Quenra::OwnRegCreateKey('HKLM', 'Software', 'Tarnwell', $error), 'an abbreviation names no root');
is($error, '', 'and gives no error text');

# [ type text, value text, result, error, value read back ].
# A double word takes all 32 bits: a number past 2^31 - 1 is written whole,
# one past 2^32 - 1 as all its bits set.
for my $case ([ 'reg_dword', '42abc', 1, '', '0x2a' ], [ 'REG_DWORD', 'abc', 1, '', '0x0' ],
    [ 'REG_DWORD', '3000000000', 1, '', '0xb2d05e00' ], [ 'REG_DWORD', '4294967295', 1, '', '0xffffffff' ],
    [ 'REG_DWORD', '99999999999', 1, '', '0xffffffff' ], [ 'REG_DWORD', '-2147483648', 1, '', '0x80000000' ],
    [ 'REG_SZ', 'text', 1, '', 'text' ], [ 'REG_MULTI_SZ', 'x', '', 'Unsupported type: REG_MULTI_SZ', undef ]) {
    Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Value');
    is(Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Value', $case->[0], $case->[1], $error),
        $case->[2], "set $case->[0]");
    is($error, $case->[3], "error of $case->[0]");
    my ($value, $type) = ('old', 'old');
    is(Quenra::RegGetValue($machine, 'Software\\Tarnwell', 0, 'VALUE', $value, $type), defined $case->[4] ? 1 : 0,
        "read back $case->[0]");
    is($value, $case->[4] // '', "value of $case->[0]");
}
ok(Quenra::OwnRegSetValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Plain', 'REG_SZ', 'plain'), 'OwnRegSetValue');
ok(!Quenra::OwnRegSetValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Plain', 'REG_BINARY', 'x'), 'unsupported');

# A text value with "é" as its ANSI byte, the same upgraded, and an emoji:
# the registry holds each in UTF-8 and reads it back as UTF-8 bytes:
# [ given as, value, held in the key file, read back ].
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'an ANSI byte', "caf\xE9", 'caf%C3%A9', "caf\xC3\xA9" ],
    [ 'upgraded', $upgraded, 'caf%C3%A9', "caf\xC3\xA9" ],
    [ 'an emoji', "smile\x{1F600}", 'smile%F0%9F%98%80', "smile\xF0\x9F\x98\x80" ]) {
    for my $function ('OwnRegSetValue', 'OwnRegSetValueEx') {
        my ($given, $text, $held, $expected) = ("$case->[0] to $function", @$case[1 .. 3]);
        my @error = $function eq 'OwnRegSetValueEx' ? ($error) : ();
        ok(Quenra->can($function)->('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Text', 'REG_SZ', $text, @error),
            "a text given as $given");
        open(my $file, '<:raw', "$ENV{TARNWELL_REGISTRY_MACHINE}/software/tarnwell/.key") or die "key file: $!";
        my ($line) = grep { /^value string Text / } <$file>;
        is($line, "value string Text $held\n", "held in UTF-8 when given as $given");
        my ($value, $type) = ('old', 'old');
        ok(Quenra::RegGetValue($machine, 'Software\\Tarnwell', 0, 'Text', $value, $type), "read back for $given");
        is($value, $expected, "as its UTF-8 bytes for $given");
        ok(!utf8::is_utf8($value), "and as bytes for $given");
    }
}
Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Text');

# Names fold only their ASCII letters: "Ärger" and "ärger" (as UTF-8 bytes)
# are two values to the registry, and RegGetValue reads the one the registry
# calls by the name: [ name asked for, value read back ].
my ($upperName, $lowerName) = ("\xC3\x84rger", "\xC3\xA4rger");
for my $name ($upperName, $lowerName) {
    ok(Quenra::OwnRegSetValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $name, 'REG_SZ', "of $name"), "set $name");
}
for my $case ([ $upperName, "of $upperName" ], [ $lowerName, "of $lowerName" ], [ "\xC3\xA4RGER", "of $lowerName" ],
    [ "\xC3\x84RGER", "of $upperName" ]) {
    my ($value, $type) = ('old', 'old');
    ok(Quenra::RegGetValue($machine, 'Software\\Tarnwell', 0, $case->[0], $value, $type), "found $case->[0]");
    is($value, $case->[1], "the value of $case->[0]");
}
my ($missing, $missingType) = ('old', 'old');
ok(!Quenra::RegGetValue($machine, 'Software\\Tarnwell', 0, "\xC3\x96rger", $missing, $missingType), 'no such name');
is($missing, '', 'and no value');
Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $_) for $upperName, $lowerName;

my %values = (stale => 1);
ok(Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'Count', 'REG_DWORD', '-1', $error), 'a dword');
is(Quenra::RegEnumAllValues($machine, 'Software\\Tarnwell', 0, \%values), 2, 'all values');
is_deeply(\%values, { Plain => { value => 'plain', type => 1, type_text => 'REG_SZ' },
    Count => { value => '0xffffffff', type => 4, type_text => 'REG_DWORD' } }, 'their records');
ok(Quenra::OwnRegEnumValues('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', \%values), 'OwnRegEnumValues');
is_deeply($values{Plain}, { type => 'REG_SZ', value => 'plain' }, 'a record with the type name');
is(Quenra::RegEnumAllValues(0x80000000, '', 0, \%values), 0, 'a root the registry does not keep');
is_deeply(\%values, {}, 'the hash emptied');
is(Quenra::RegEnumAllValues(12345, '', 0, \%values), 0, 'not a key handle');

# A handle the script opened names its key as a root does, with a subkey
# path below it: [ how the handle was got, handle, subkey path ].
ok(Quenra::RegOpenKey($machine, 'Software', my $software), 'a key opened');
ok(Quenra::RegOpenKeyEx($machine, 'Software\\Tarnwell', 0, 0x20019, my $tarnwell), 'a key opened with access');
ok(Quenra::RegCreateKeyEx($machine, 'Software\\Tarnwell', 0, '', 0, 0xF003F, '', my $created, my $made),
    'a key created');
for my $case ([ 'RegOpenKey', $software, 'Tarnwell' ], [ 'RegOpenKeyEx', $tarnwell, '' ],
    [ 'RegCreateKeyEx', $created, '' ]) {
    my ($how, $handle, $path) = @$case;
    is(Quenra::RegEnumAllValues($handle, $path, 0, \%values), 2, "all values by a handle of $how");
    is_deeply($values{Plain}, { value => 'plain', type => 1, type_text => 'REG_SZ' }, "a record by $how");
    my ($value, $type) = ('old', 'old');
    is(Quenra::RegGetValue($handle, $path, 0, 'count', $value, $type), 1, "one value by a handle of $how");
    is("$value $type", '0xffffffff REG_DWORD', "its text and type by $how");
}
ok(Quenra::RegCloseKey($_), 'a handle closed') for $software, $tarnwell, $created;
is(Quenra::RegEnumAllValues($software, 'Tarnwell', 0, \%values), 0, 'a closed handle names no key');
is(Quenra::RegGetValue($software, 'Tarnwell', 0, 'Count', my $closed, my $closedType), 0, 'nor for one value');

my @names = ('old');
ok(Quenra::OwnRegEnumKeys('HKEY_LOCAL_MACHINE', 'Software', \@names), 'subkeys');
is_deeply(\@names, [ 'Tarnwell' ], 'their names');
ok(!Quenra::OwnRegEnumKeys('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', \@names), 'a key without subkeys');
is_deeply(\@names, [], 'the array emptied');

# A key name with "é" as its ANSI byte and the same upgraded name one key,
# held in UTF-8, and so does an emoji name; the convenience functions reach
# it by a path that gives the name either way.
for my $case ([ 'an ANSI byte', "caf\xE9" ], [ 'upgraded', $upgraded ]) {
    ok(Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $case->[1], $error),
        "a key named with $case->[0]");
    ok(Quenra::OwnRegEnumKeys('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', \@names), "listed after $case->[0]");
    is_deeply(\@names, [ "caf\xC3\xA9" ], "one key named in UTF-8 after $case->[0]");
}
ok(Quenra::OwnRegCreateKey('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', "smile\x{1F600}", $error), 'an emoji key');
ok(Quenra::OwnRegEnumKeys('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', \@names), 'listed with the emoji key');
is_deeply([ sort @names ], [ "caf\xC3\xA9", "smile\xF0\x9F\x98\x80" ], 'both keys named in UTF-8');
{
    # A listing of the key's folder that fails part way is an error of the
    # call, not the end of the script.
    require Cwd;
    local $ENV{LD_PRELOAD} = join(' ', grep { defined && length } $ENV{TW_FAILING_READDIR_LIBRARY}, $ENV{LD_PRELOAD});
    local $ENV{TW_FAILING_READDIR_FOLDER} = Cwd::realpath("$ENV{TARNWELL_REGISTRY_MACHINE}/software/tarnwell");
    local $ENV{PERL5LIB} = join(':', @INC);
    my $listed = `$^X -MQuenra -e 'my \@n = ("old"); print Quenra::OwnRegEnumKeys("HKEY_LOCAL_MACHINE", "Software\\\\Tarnwell", \\\@n) ? 1 : 0, "[\@n]"' 2>&1`;
    is($?, 0, 'a listing of subkeys that fails part way leaves the script running');
    is($listed, '0[]', 'and lists no subkeys');
}
for my $path ("Software\\Tarnwell\\caf\xE9", "Software\\Tarnwell\\$upgraded", "Software\\Tarnwell\\smile\x{1F600}") {
    ok(Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', $path, 'Here', 'REG_SZ', 'yes', $error), 'a value set by the path');
    my %found;
    ok(Quenra::OwnRegEnumValues('HKEY_LOCAL_MACHINE', $path, \%found), 'and listed by the path');
    ok(!Quenra::OwnRegEnumKeys('HKEY_LOCAL_MACHINE', $path, \@names), 'no subkeys below the path');
    is(Quenra::OwnRegGetSecurity('HKEY_LOCAL_MACHINE', $path, my $text, $error), 1, 'the key\'s security by the path');
    ok(Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', $path, 'Here'), 'the value deleted by the path');
}
ok(Quenra::RegDeleteKey($machine, "Software\\Tarnwell\\caf\xC3\xA9"), 'the key named in UTF-8 deleted');
ok(Quenra::RegDeleteKey($machine, "Software\\Tarnwell\\smile\xF0\x9F\x98\x80"), 'the emoji key deleted');
ok(Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'plain'), 'delete');
ok(!Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'plain'), 'delete again');

my $security = 'old';
is(Quenra::OwnRegGetSecurity('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $security, $error), 1, 'key security');
like($security, qr/^Owner=\S/, 'as text');
is($error, '', 'no error');
is(Quenra::OwnRegGetSecurity('HKEY_LOCAL_MACHINE', 'Nothing', $security, $error), 0, 'a missing key');
like($error, qr/^Opening registry key: /, 'its error');
is($security, '', 'no text');

no_leaks_ok { Quenra::RegEnumAllValues($machine, 'Software\\Tarnwell', 1, \%values) } 'RegEnumAllValues';
no_leaks_ok { Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', 'V', 'REG_SZ', 'x', $error) }
    'OwnRegSetValueEx';

done_testing();
