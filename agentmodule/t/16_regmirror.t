# The registry mirror functions on key handles of a private registry.
use strict;
use warnings;
use IPC::Open2;
use POSIX ();
use Test::More;
use Test::LeakTrace;

use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder private_registry name_forms);

my $folder;
BEGIN { $folder = private_registry() }
use Quenra;

my $machine = 0x80000002;
my ($key, $disposition) = ('old', 'old');
ok(Quenra::RegCreateKeyEx($machine, 'Software\\Tarnwell', 0, '', 0, 0xF003F, '', $key, $disposition), 'created');
is($disposition, 1, 'a new key');

# [ type, data written, type read, data read ].
for my $case ([ 1, 'abc', 'abc' ], [ 1, '', '' ], [ 3, "\0\x01\xFF", "\0\x01\xFF" ], [ 4, -1, 4294967295 ],
    [ 5, 1, 16777216 ], [ 7, "a\0b\0", "a\0b\0" ], [ 2, '%HOME%', '%HOME%' ]) {
    my ($type, $written, $read) = @$case;
    ok(Quenra::RegSetValueEx($key, 'Value', 0, $type, $written), "set type $type");
    my ($got_type, $data) = ('old', 'old');
    ok(Quenra::RegQueryValueEx($key, 'value', 0, $got_type, $data), "query type $type");
    is($got_type, $type, "type $type");
    is($data, $read, "data of type $type");
}
# Binary data is the string's bytes however Perl holds it: upgraded (as a
# concatenation with a text of wide characters leaves it), one byte per
# character all the same.
my $binary = "\0\x01\xE9\xFF";
utf8::upgrade($binary);
ok(Quenra::RegSetValueEx($key, 'Upgraded', 0, 3, $binary), 'upgraded binary data set');
my $binary_back = 'old';
ok(Quenra::RegQueryValueEx($key, 'Upgraded', 0, my $binary_type, $binary_back), 'and queried');
is(unpack('H*', $binary_back), '0001e9ff', 'its four bytes, not their UTF-8 form');
ok(Quenra::RegDeleteValue($key, 'Upgraded'), 'and deleted');
ok(Quenra::RegSetValueEx($key, 'Big', 0, 3, 'x' x 3000), 'a value past the enumeration buffer');
my ($name, $type, $value) = ('old', 'old', 'old');
ok(!Quenra::RegEnumValue($key, 1, $name, 0, $type, $value), 'not enumerated');
is($name, 'old', 'nothing assigned');
ok(Quenra::RegQueryValueEx($key, 'Big', 0, $type, $value), 'but queried');
is(length($value), 3000, 'in full');
ok(Quenra::RegEnumValue($key, 0, $name, 0, $type, $value), 'the first value enumerated');
is($name, 'Value', 'its name');

for my $bad (6, 8, -1) {
    eval { Quenra::RegSetValueEx($key, 'Bad', 0, $bad, 'x') };
    is($@, "Type not supported, cannot set Bad\n", "type $bad dies");
}
eval { Quenra::RegSetValue($key, 'Sub', 2, 'x') };
is($@, "Type was not REG_SZ, cannot set Sub\n", 'RegSetValue takes REG_SZ only');
# The error names the value or subkey in the script's own characters.
my $wide = "caf\x{E9} \x{263A}";
eval { Quenra::RegSetValueEx($key, $wide, 0, 8, 'x') };
is($@, "Type not supported, cannot set $wide\n", 'a name of wide characters in the error');
eval { Quenra::RegSetValue($key, $wide, 2, 'x') };
is($@, "Type was not REG_SZ, cannot set $wide\n", 'and in the error of RegSetValue');
# An undefined type reads as 0 and an undefined name as the empty text, as
# every other argument does: no warning.
for my $case ([ sub { Quenra::RegSetValue($key, undef, 2, 'x') }, "Type was not REG_SZ, cannot set \n" ],
    [ sub { Quenra::RegSetValue($key, 'Sub', undef, 'x') }, "Type was not REG_SZ, cannot set Sub\n" ],
    [ sub { Quenra::RegSetValueEx($key, undef, 0, 8, 'x') }, "Type not supported, cannot set \n" ],
    [ sub { Quenra::RegSetValueEx($key, 'None', 0, undef, 'x') }, '' ]) {
    my ($call, $error) = @$case;
    my @warnings;
    local $SIG{__WARN__} = sub { push @warnings, @_ };
    eval { $call->() };
    is($@, $error, "undefined arguments: " . ($error || 'set'));
    is_deeply(\@warnings, [], 'and no warning');
}
ok(Quenra::RegDeleteValue($key, 'None'), 'the value of type 0 deleted');
ok(Quenra::RegSetValue($key, 'Sub', 1, 'default'), 'default value of a new subkey');
my $subkey = 'old';
ok(Quenra::RegEnumKey($key, 0, $subkey), 'a subkey');
is($subkey, 'Sub', 'its name');
ok(!Quenra::RegEnumKey($key, 1, $subkey), 'no more');

my @info = ('old') x 12;
ok(Quenra::RegQueryInfoKey($key, @info[1 .. 11]), 'key information');
is($info[4], 1, 'one subkey');
is($info[7], 2, 'two values');
is($info[9], 3000, 'the longest data');
ok($info[11] > 1600000000, 'last write time');
my $key_security = 'old';
ok(Quenra::RegGetKeySecurity($key, 15, $key_security), 'the whole key security');
is($info[10], length $key_security, 'the length of its descriptor');

my $opened = 'old';
ok(!Quenra::RegOpenKey($machine, 'Software\\Missing', $opened), 'a missing key');
ok(Quenra::RegOpenKeyEx($machine, 'Software', 0, 0x20019, $opened), 'opened');
ok(!Quenra::RegDeleteKey($opened, 'Tarnwell'), 'a key with subkeys stays');
ok(Quenra::RegDeleteKey($key, 'Sub'), 'a key without subkeys goes');
ok(Quenra::RegDeleteValue($key, 'Big'), 'a value deleted');
ok(Quenra::RegFlushKey($key), 'flushed');
ok(Quenra::RegCloseKey($opened), 'closed');
ok(!Quenra::RegCloseKey($opened), 'closed already');
ok(!Quenra::RegFlushKey(12345), 'not a handle');
my $remote = 'old';
ok(Quenra::RegConnectRegistry('', $machine, $remote), 'the local registry');
is($remote, $machine, 'its root');
ok(!Quenra::RegConnectRegistry('faraway', $machine, $remote), 'no remote registry');

# The users root holds the user's own keys under the user's SID, as the
# convenience functions find them: a key below it opens, and a handle of it
# reaches the user's registry; the creating functions make and open the
# user's keys there, and a key made there is replaced from a hive file and
# deleted through it. Another user's SID and the root itself hold nothing.
# [ subkey below the users root, opened, made (1 created, 2 opened),
# replaced and deleted (undefined: left) ].
mkdir("$folder/user", 0700) or die "user: $!";
my ($environment, $env_made) = ('old', 'old');
ok(Quenra::RegCreateKeyEx(0x80000001, 'Environment', 0, '', 0, 0xF003F, '', $environment, $env_made)
    && Quenra::RegSetValueEx($environment, 'Seen', 0, 1, 'by the user') && Quenra::RegCloseKey($environment),
    'a key of the current user');
my $user_hive = 'old';
ok(Quenra::RegOpenKey(0x80000001, 'Environment', $user_hive) && Quenra::RegSaveKey($user_hive, "$folder/user-hive")
    && Quenra::RegCloseKey($user_hive), "a hive of the current user's key");
my $sid = "S-1-22-1-$>";
my $replaced_files = 0;
for my $case ([ $sid, 1, 2, undef, 0 ], [ "$sid\\Environment", 1, 2, undef, undef ],
    [ lc($sid) . '\\environment', 1, 2, undef, undef ], [ "$sid\\Missing", 0, 1, 1, 1 ],
    [ 'S-1-22-1-4294967294', 0, 0, 0, 0 ], [ 'S-1-22-1-4294967294\\Environment', 0, 0, 0, 0 ], [ '', 0, 0, 0, 0 ]) {
    my ($path, $found, $made, $replaced, $deleted) = @$case;
    for my $function ('RegOpenKey', 'RegOpenKeyEx') {
        my $user_key = 'old';
        my @access = $function eq 'RegOpenKeyEx' ? (0, 0x20019) : ();
        is(!!Quenra->can($function)->(0x80000003, $path, @access, $user_key), !!$found,
            "$function below the users root: '$path'");
        next unless $found;
        my ($user_type, $seen, $below) = ('old', 'old', 'old');
        ok(Quenra::RegOpenKey($user_key, $path =~ /\\/ ? '' : 'Environment', $below)
            && Quenra::RegQueryValueEx($below, 'Seen', 0, $user_type, $seen) && Quenra::RegCloseKey($below),
            "the user's value read through it: '$path'");
        is($seen, 'by the user', "the current user's key: '$path'");
        ok(Quenra::RegCloseKey($user_key), "closed: '$path'");
    }
    my ($user_key, $disposition) = ('old', 'old');
    is(!!Quenra::RegCreateKeyEx(0x80000003, $path, 0, '', 0, 0xF003F, '', $user_key, $disposition), !!$made,
        "RegCreateKeyEx below the users root: '$path'");
    is($disposition, $made, "its disposition: '$path'");
    is(!!Quenra::RegSetValue(0x80000003, $path, 1, "set at $path"), !!$made, "RegSetValue below the users root: '$path'");
    (my $below = $path) =~ s/^[^\\]*\\?//;
    if ($made) {
        ok(Quenra::RegCloseKey($user_key), "the made key closed: '$path'");
        my ($current, $set_type, $set) = ('old', 'old', 'old');
        ok(Quenra::RegOpenKey(0x80000001, $below, $current)
            && Quenra::RegQueryValueEx($current, '', 0, $set_type, $set) && Quenra::RegCloseKey($current),
            "the current user's key made or opened: '$path'");
        is($set, "set at $path", "the value set in the current user's key: '$path'");
    }
    if (defined $replaced) {
        my $old_file = "$folder/user-old-" . ++$replaced_files;
        is(!!Quenra::RegReplaceKey(0x80000003, $path, "$folder/user-hive", $old_file), !!$replaced,
            "RegReplaceKey below the users root: '$path'");
        is(!!-e $old_file, !!$replaced, "the old tree saved: '$path'");
        if ($replaced) {
            my ($current, $seen_type, $seen) = ('old', 'old', 'old');
            ok(Quenra::RegOpenKey(0x80000001, $below, $current)
                && Quenra::RegQueryValueEx($current, 'Seen', 0, $seen_type, $seen) && Quenra::RegCloseKey($current),
                "the hive's value in the current user's key: '$path'");
            is($seen, 'by the user', "the hive's value: '$path'");
        }
    }
    next unless defined $deleted;
    is(!!Quenra::RegDeleteKey(0x80000003, $path), !!$deleted, "RegDeleteKey below the users root: '$path'");
    my $gone = 'old';
    is(!!Quenra::RegOpenKey(0x80000001, $below, $gone), !$deleted, "the current user's key after it: '$path'");
    ok(Quenra::RegCloseKey($gone), "and closed: '$path'") unless $deleted;
}

# The users root itself lists the one user hive loaded here, the current
# user's under its SID, and holds no values of its own.
my @users;
for (my ($index, $name) = (0, 'old'); Quenra::RegEnumKey(0x80000003, $index, $name); ++$index) {
    push @users, $name;
}
is_deeply(\@users, [$sid], "the users root lists the current user's hive");
my ($users_value, $users_type, $users_data) = ('old', 'old', 'old');
ok(!Quenra::RegEnumValue(0x80000003, 0, $users_value, 0, $users_type, $users_data), 'the users root has no values');
is($users_value, 'old', 'and assigns none');
my @users_info = ('old') x 12;
ok(Quenra::RegQueryInfoKey(0x80000003, @users_info[1 .. 11]), 'the users root queried');
is_deeply([ @users_info[4 .. 9] ], [ 1, length($sid), 0, 0, 0, 0 ], "one subkey of the SID's length, no values");
ok($users_info[11] > 1600000000, 'and a last write time');

my $descriptor = 'old';
ok(Quenra::RegGetKeySecurity($key, 1, $descriptor), 'the key security');
is(unpack('C', $descriptor), 1, 'a self-relative descriptor');

# Key security written back. A descriptor of the list alone: the owner with
# every right, Everyone reading.
sub sid { my ($authority, @subs) = @_; pack('CCa6V*', 1, scalar @subs, pack('x5C', $authority), @subs) }
sub ace { my ($mask, $sid) = @_; pack('CCvV', 0, 0, 8 + length $sid, $mask) . $sid }
my $entries = ace(0x001F01BF, sid(22, 1, $<)) . ace(0x00120089, sid(1, 0));
my $list = pack('CCvvv', 2, 0, 8 + length $entries, 2, 0) . $entries;
my $readable = pack('CCvVVVV', 1, 0, 0x8004, 0, 0, 0, 20) . $list;
my ($whole, $again) = ('old', 'old');
ok(Quenra::RegGetKeySecurity($key, 7, $whole), 'the whole descriptor');
ok(Quenra::RegSetKeySecurity($key, 4, $readable), 'a new list written');
ok(Quenra::RegGetKeySecurity($key, 4, $again), 'and read');
is(unpack('H*', $again), unpack('H*', $readable), 'as written');
my $upgraded_list = $readable;
utf8::upgrade($upgraded_list);
ok(Quenra::RegSetKeySecurity($key, 7, $whole) && Quenra::RegSetKeySecurity($key, 4, $upgraded_list),
    'an upgraded descriptor written');
ok(Quenra::RegGetKeySecurity($key, 4, $again), 'and read');
is(unpack('H*', $again), unpack('H*', $readable), 'as its bytes');
my $foreign = pack('CCvVVVV', 1, 0, 0x8004, 20, 0, 0, 32) . sid(1, 0) . $list;
ok(!Quenra::RegSetKeySecurity($key, 5, $foreign), 'an owner without a uid refused');
ok(!Quenra::RegSetKeySecurity($key, 4, 'no descriptor'), 'bytes that are no descriptor refused');
# chown keeps an owner or group given as 4294967295 (all bits set) as it is.
my $no_owner = pack('CCvVVVV', 1, 0, 0x8004, 20, 0, 0, 36) . sid(22, 1, 4294967295) . $list;
my $no_group = pack('CCvVVVV', 1, 0, 0x8004, 0, 20, 0, 36) . sid(22, 2, 4294967295) . $list;
ok(!Quenra::RegSetKeySecurity($key, 1, $no_owner), 'an owner of uid 4294967295 refused');
ok(!Quenra::RegSetKeySecurity($key, 2, $no_group), 'a group of gid 4294967295 refused');
ok(!Quenra::RegSetKeySecurity(12345, 4, $readable), 'not a handle');
ok(Quenra::RegGetKeySecurity($key, 4, $again) && $again eq $readable, 'the refusals changed nothing');
ok(Quenra::RegSetKeySecurity($key, 4, $foreign), 'only the list asked for: the owner is not read');
ok(Quenra::RegSetKeySecurity($key, 7, $whole), 'the old descriptor back');
ok(Quenra::RegGetKeySecurity($key, 7, $again), 'read again');
is(unpack('H*', $again), unpack('H*', $whole), 'the same');

ok(Quenra::RegSaveKey($key, "$folder/hive"), 'saved');
ok(!Quenra::RegSaveKey($key, "$folder/hive"), 'never over a file');
my ($copy, $ignored) = ('old', 'old');
ok(Quenra::RegCreateKeyEx($machine, 'Software\\Copy', 0, '', 0, 0, '', $copy, $ignored), 'another key');
ok(Quenra::RegRestoreKey($copy, "$folder/hive"), 'restored with two arguments');
ok(Quenra::RegRestoreKey($copy, "$folder/hive", 0, 'ignored'), 'and with four');
ok(Quenra::RegQueryValueEx($copy, 'Value', 0, $type, $value), 'a value of the copy');
is($value, '%HOME%', 'as saved');
ok(Quenra::RegCloseKey($copy), 'the copy closed');

# A hive file ends with a line that counts its keys and values; a file cut
# anywhere is refused and the key keeps what it held. Files written before
# the end line (version 1) are still read.
sub file_text {
    my ($name) = @_;
    open(my $in, '<', $name) or die "$name: $!";
    local $/;
    return scalar <$in>;
}
sub write_text {
    my ($name, $text) = @_;
    open(my $out, '>', $name) or die "$name: $!";
    print $out $text;
    close($out) or die "$name: $!";
}
my $saved = file_text("$folder/hive");
like($saved, qr/\ATWHIVE 2\n.*\nend \d+ \d+\n\z/s, 'the hive file ends with its end line');
my ($keys_saved, $values_saved) = $saved =~ /\nend (\d+) (\d+)\n\z/;
is($keys_saved, scalar(() = $saved =~ /^key /mg), 'it counts the key lines');
is($values_saved, scalar(() = $saved =~ /^value /mg), 'and the value lines');
my ($cut, $cut_disposition) = ('old', 'old');
ok(Quenra::RegCreateKeyEx($machine, 'Software\\Cut', 0, '', 0, 0, '', $cut, $cut_disposition), 'a key to restore into');
ok(Quenra::RegSetValueEx($cut, 'Kept', 0, 1, 'before'), 'with a value of its own');
my @lines = split(/(?<=\n)/, $saved);
my %broken = (
    'cut after a whole line' => join('', @lines[0 .. $#lines - 1]),
    'cut inside the end line' => substr($saved, 0, length($saved) - 2),
    'the end line without its line end' => substr($saved, 0, length($saved) - 1),
    'counts that do not match' => join('', @lines[0 .. $#lines - 1]) . "end 99 0\n",
    'a line after the end line' => $saved . "key -\n",
);
for my $case (sort keys %broken) {
    write_text("$folder/broken", $broken{$case});
    ok(!Quenra::RegRestoreKey($cut, "$folder/broken"), "refused: $case");
    ok(Quenra::RegQueryValueEx($cut, 'Kept', 0, $type, $value) && $value eq 'before', "untouched: $case");
}
my $old_format = join('', @lines[0 .. $#lines - 1]) =~ s/\ATWHIVE 2\n/TWHIVE 1\n/r;
write_text("$folder/version1", $old_format);
ok(Quenra::RegRestoreKey($cut, "$folder/version1"), 'a version-1 file restores without an end line');
ok(Quenra::RegQueryValueEx($cut, 'Value', 0, $type, $value) && $value eq '%HOME%', 'with its values');
ok(!Quenra::RegQueryValueEx($cut, 'Kept', 0, $type, $value), 'in place of the old ones');
write_text("$folder/version1", "TWHIVE 1\nkey -\nend 1 0\n");
ok(!Quenra::RegRestoreKey($cut, "$folder/version1"), 'a version-1 file knows no end line');
ok(Quenra::RegCloseKey($cut), 'closed');

ok(Quenra::RegLoadKey($machine, 'Hive', "$folder/hive"), 'a hive loaded');
ok(!Quenra::RegLoadKey($machine, 'Hive', "$folder/hive"), 'not twice');
ok(Quenra::RegOpenKey($machine, 'Hive', $opened), 'its key opened');
ok(Quenra::RegSetValueEx($opened, 'New', 0, 1, 'while loaded'), 'changed');
ok(Quenra::RegCloseKey($opened), 'closed');
write_text("$folder/hive.new", "a file of the user's\n");
ok(Quenra::RegUnLoadKey($machine, 'Hive'), 'unloaded');
is(-e "$folder/hive.new" ? file_text("$folder/hive.new") : undef, "a file of the user's\n",
    'a file beside the hive is left as it was');
ok(!Quenra::RegOpenKey($machine, 'Hive', $opened), 'gone from the registry');
ok(Quenra::RegLoadKey($machine, 'Hive', "$folder/hive"), 'loaded again');
ok(Quenra::RegOpenKey($machine, 'Hive', $opened) && Quenra::RegQueryValueEx($opened, 'New', 0, $type, $value),
    'the change was written back');
is($value, 'while loaded', 'with its data');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Hive'), 'unloaded again');
# A hive's file is the hive's alone while it is loaded: loading it under a
# second key, by its own name or another, is refused, so that no unload
# writes an older tree over the changes made through the first.
link("$folder/hive", "$folder/hive.link") or die "link: $!";
symlink("$folder/hive", "$folder/hive.symlink") or die "symlink: $!";
ok(Quenra::RegLoadKey($machine, 'Hive', "$folder/hive"), 'a hive loaded once more');
for my $name ("$folder/hive", "$folder/hive.link", "$folder/hive.symlink", "$folder/./hive") {
    ok(!Quenra::RegLoadKey($machine, 'Twin', $name), "not under a second key: $name");
    ok(!Quenra::RegOpenKey($machine, 'Twin', $opened), "no second key made: $name");
}
ok(Quenra::RegOpenKey($machine, 'Hive', $opened) && Quenra::RegSetValueEx($opened, 'Latest', 0, 1, 'kept'),
    'changed through the one key');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Hive'), 'and unloaded');
ok(!Quenra::RegUnLoadKey($machine, 'Twin'), 'nothing else to unload');
# The unload put a new file in the hive's place: the hard link keeps the old one.
ok(Quenra::RegLoadKey($machine, 'Twin', "$folder/hive.symlink"), 'once unloaded, the file loads under another key');
ok(Quenra::RegOpenKey($machine, 'Twin', $opened) && Quenra::RegQueryValueEx($opened, 'Latest', 0, $type, $value),
    'with the change made through the first');
is($value, 'kept', 'and its data');
ok(Quenra::RegSetValueEx($opened, 'ViaLink', 0, 1, 'written back'), 'changed through the hive loaded by its link');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Twin'), 'unloaded at last');
# A hive loaded through a symbolic link goes back to the file the link names,
# and the link stays a link.
ok(-l "$folder/hive.symlink", 'the link is left a link');
ok(Quenra::RegLoadKey($machine, 'Twin', "$folder/hive") && Quenra::RegOpenKey($machine, 'Twin', $opened)
    && Quenra::RegQueryValueEx($opened, 'ViaLink', 0, $type, $value), 'the change is in the file the link names');
is($value, 'written back', 'with its data');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Twin'), 'that file unloaded');
unlink("$folder/hive.link", "$folder/hive.symlink");
# A hive file whose name is as long as a folder entry may be gets its changes.
my $long_hive = "$folder/" . ('h' x 255);
write_text($long_hive, file_text("$folder/hive"));
ok(Quenra::RegLoadKey($machine, 'Long', $long_hive), 'a hive of a 255-byte name loaded');
ok(Quenra::RegOpenKey($machine, 'Long', $opened) && Quenra::RegSetValueEx($opened, 'Late', 0, 1, 'kept'),
    'and changed');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Long'), 'and unloaded');
ok(Quenra::RegLoadKey($machine, 'Long', $long_hive) && Quenra::RegOpenKey($machine, 'Long', $opened)
    && Quenra::RegQueryValueEx($opened, 'Late', 0, $type, $value), 'the change was written back to its file');
is($value, 'kept', 'with its data');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Long'), 'unloaded again');

ok(Quenra::RegReplaceKey($machine, 'Software\\Copy', "$folder/hive", "$folder/old"), 'replaced');
ok(-s "$folder/old", 'the old subtree kept in a file');

# A hive file name with a NUL byte names no file: read up to the NUL it
# would name another (the hive file, or a new file beside it).
# [ call, the file it must not make ].
for my $case (
    [ 'RegSaveKey', sub { Quenra::RegSaveKey($key, "$folder/saved\0.txt") }, 'saved' ],
    [ 'RegRestoreKey', sub { Quenra::RegRestoreKey($key, "$folder/hive\0.txt") } ],
    [ 'RegLoadKey', sub { Quenra::RegLoadKey($machine, 'Named', "$folder/hive\0.txt") } ],
    [ 'RegReplaceKey new file', sub { Quenra::RegReplaceKey($machine, 'Software\\Copy', "$folder/hive\0.txt", "$folder/older") },
        'older' ],
    [ 'RegReplaceKey old file', sub { Quenra::RegReplaceKey($machine, 'Software\\Copy', "$folder/hive", "$folder/oldest\0.txt") },
        'oldest' ],
) {
    my ($name, $call, $made) = @$case;
    ok(!$call->(), "$name refuses a file name with a NUL byte");
    ok(!-e "$folder/$made", "$name makes no file $made") if $made;
}
ok(!Quenra::RegOpenKey($machine, 'Named', $opened), 'no hive loaded');
ok(Quenra::RegQueryValueEx($key, 'Value', 0, $type, $value) && $value eq '%HOME%', 'the key kept its values');

# A child sets a value again and again until the wait has returned.
my $changer = fork() // die "fork: $!";
if ($changer == 0) {
    my ($child_key, $child_disposition);
    Quenra::RegCreateKeyEx($machine, 'Software\\Tarnwell', 0, '', 0, 0, '', $child_key, $child_disposition);
    Quenra::RegSetValueEx($child_key, 'Tick', 0, 4, $_) for 1 .. 1_000_000;
    POSIX::_exit(0);
}
ok(Quenra::RegNotifyChangeKeyValue($key, 256, 4, 0, 0), 'a value change ends the wait');
kill('KILL', $changer);
waitpid($changer, 0);
ok(!Quenra::RegNotifyChangeKeyValue($key, 1, 4, 0, 1), 'the event form is refused');

# A signal whose handler the script set is handled during the wait, as Perl
# handles it between statements: a daemon's SIGTERM handler runs at once,
# not once the key changes, and its die ends the wait. The wait is a perl of
# its own on a key nothing changes; the signal is sent once it sleeps in the
# wait, and it is killed should it not stop by the end of its alarm.
my $stop_script = <<'SCRIPT';
$| = 1;
require Quenra;
Quenra::RegCreateKeyEx(0x80000002, 'Software\\Quiet', 0, '', 0, 0xF003F, '', my $quiet, my $made) or die "no key\n";
$SIG{TERM} = sub { die "stopping\n" };
print "waiting\n";
my $changed = eval { Quenra::RegNotifyChangeKeyValue($quiet, 0, 4, 0, 0) };
print defined($changed) ? "changed\n" : $@;
SCRIPT
my $waiter = open(my $stopped, '-|', $^X, '-I' . module_folder(), '-e', $stop_script) or die "perl: $!";
is(scalar(<$stopped>), "waiting\n", 'the wait begins');
sub asleep_in_wait {
    my ($pid) = @_;
    open(my $stat, '<', "/proc/$pid/stat") or return 0;
    return 0 unless (<$stat> // '') =~ /\) S /;
    open(my $channel, '<', "/proc/$pid/wchan") or return 1;
    my $wchan = <$channel> // '';
    return $wchan eq 'inotify_read' || $wchan !~ /[a-z]/;
}
for (1 .. 3000) {
    last if asleep_in_wait($waiter);
    select(undef, undef, undef, 0.01);
}
kill('TERM', $waiter);
my $told = do {
    local $SIG{ALRM} = sub { kill('KILL', $waiter) };
    alarm(10);
    my $line = <$stopped>;
    alarm(0);
    $line;
};
is($told, "stopping\n", 'a SIGTERM handler runs during the wait and its die ends it');
close($stopped);

# A wait on a whole tree deeper than the descriptors the process may hold
# (64 here) ends on a change of a value in its deepest key. The run is a
# perl of its own, ended by its alarm should the wait miss the change.
my $deep_script = <<'SCRIPT';
use POSIX ();
alarm(30);
require Quenra;
my $machine = 0x80000002;
Quenra::RegCreateKeyEx($machine, 'Software\\Deep', 0, '', 0, 0xF003F, '', my $top, my $made) or die "no key\n";
Quenra::RegCreateKeyEx($machine, 'Software\\Deep\\' . join('\\', ('k') x 100), 0, '', 0, 0xF003F, '', my $bottom, $made)
    or die "no deep key\n";
my $changer = fork() // die "fork: $!";
if ($changer == 0) {
    alarm(30);
    Quenra::RegSetValueEx($bottom, 'Tick', 0, 4, $_) for 1 .. 1_000_000;
    POSIX::_exit(0);
}
print Quenra::RegNotifyChangeKeyValue($top, 1, 4, 0, 0) ? "changed\n" : "failed\n";
kill('KILL', $changer);
waitpid($changer, 0);
SCRIPT
open(my $deep, '-|', '/usr/bin/prlimit', '--nofile=64', '--', $^X, '-I' . module_folder(), '-e', $deep_script)
    or die "prlimit: $!";
is(do { local $/; <$deep> }, "changed\n", 'a value change deep in the tree ends the wait');
close($deep);

no_leaks_ok { Quenra::RegQueryValueEx($key, 'Value', 0, $type, $value) } 'RegQueryValueEx';
# A key path with "é" as its ANSI byte, the same upgraded, and an emoji:
# each reaches the key the registry names in UTF-8, also where a function
# makes the key (RegSetValue) or loads a hive there, and a file named so is
# the file named in UTF-8: [ given as, name, held ].
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'an ANSI byte', "caf\xE9", "caf\xC3\xA9" ], [ 'upgraded', $upgraded, "caf\xC3\xA9" ],
    [ 'an emoji', "smile\x{1F600}", "smile\xF0\x9F\x98\x80" ]) {
    my ($given, $text, $held) = @$case;
    my $path = "Software\\Tarnwell\\$text";
    my ($created, $opened, $made) = ('old', 'old', 'old');
    ok(Quenra::RegCreateKeyEx($machine, $path, 0, '', 0, 0xF003F, '', $created, $made), "created by $given");
    ok(Quenra::RegEnumKey($key, 0, my $subkey), "enumerated after $given");
    is($subkey, $held, "named in UTF-8 after $given");
    ok(Quenra::RegSetValueEx($created, 'Here', 0, 1, 'yes'), "a value for $given");
    ok(Quenra::RegCloseKey($created), "closed after $given");
    ok(Quenra::RegOpenKey($machine, $path, $opened) && Quenra::RegCloseKey($opened), "RegOpenKey by $given");
    ok(Quenra::RegOpenKeyEx($machine, $path, 0, 0xF003F, $opened) && Quenra::RegCloseKey($opened),
        "RegOpenKeyEx by $given");
    my %values;
    is(Quenra::RegEnumAllValues($machine, $path, 0, \%values), 1, "RegEnumAllValues by $given");
    is(Quenra::RegGetValue($machine, $path, 0, 'Here', my $data, my $data_type), 1, "RegGetValue by $given");
    ok(Quenra::RegSetValue($machine, $path, 1, 'default'), "RegSetValue by $given");
    ok(Quenra::RegOpenKey($machine, $path, $opened) && Quenra::RegQueryValueEx($opened, '', 0, $data_type, $data)
        && Quenra::RegCloseKey($opened), "the default value read after RegSetValue by $given");
    is($data, 'default', "RegSetValue by $given sets the default value of that key");
    my $saved = "$folder/saved $text";
    ok(Quenra::RegOpenKey($machine, $path, $opened) && Quenra::RegSaveKey($opened, $saved)
        && Quenra::RegRestoreKey($opened, $saved) && Quenra::RegCloseKey($opened),
        "RegSaveKey and RegRestoreKey by $given, also in the file name");
    ok(-e "$folder/saved $held", "the file RegSaveKey made is named in UTF-8 after $given");
    ok(Quenra::RegReplaceKey($machine, $path, $saved, "$folder/replaced $text"), "RegReplaceKey by $given");
    ok(unlink("$folder/replaced $held"), "the subtree RegReplaceKey replaced kept in the file named in UTF-8");
    ok(Quenra::RegLoadKey($machine, "Hive $text", $saved), "RegLoadKey by $given");
    ok(Quenra::RegOpenKey($machine, "Hive $text", $opened) && Quenra::RegCloseKey($opened),
        "the hive RegLoadKey loaded opened by $given");
    ok(Quenra::RegUnLoadKey($machine, "Hive $text"), "RegUnLoadKey by $given");
    ok(!Quenra::RegOpenKey($machine, "Hive $text", $opened), "the hive gone after RegUnLoadKey by $given");
    ok(unlink("$folder/saved $held"), "the saved file removed after $given");
    ok(Quenra::RegDeleteKey($machine, $path), "RegDeleteKey by $given");
    ok(!Quenra::RegEnumKey($key, 0, $subkey), "no key left after $given");
}

# A value name with "é" as its ANSI byte, the same upgraded, and an emoji:
# each names the one value the registry holds in UTF-8, as key names do, in
# the mirror and in the convenience functions alike.
for my $case (name_forms()) {
    my ($given, $text, $held) = @$case;
    ok(Quenra::RegSetValueEx($key, $text, 0, 1, "set by $given"), "a value named with $given");
    my $token = sub { join('', map { /[\x21-\x7E]/ && !/[%@]/ ? $_ : sprintf('%%%02X', ord) } split(//, shift)) };
    my ($line) = grep { /^value string \S+ set%20by/ }
        split(/(?<=\n)/, file_text("$ENV{TARNWELL_REGISTRY_MACHINE}/software/tarnwell/.key"));
    is($line, "value string " . $token->($held) . " " . $token->("set by $given") . "\n", "held in UTF-8 for $given");
    for my $other (name_forms()) {
        next if $other->[2] ne $held;
        my ($type_read, $data) = ('old', 'old');
        ok(Quenra::RegQueryValueEx($key, $other->[1], 0, $type_read, $data), "queried as $other->[0] after $given");
        is($data, "set by $given", "the value set by $given");
        ok(Quenra::RegGetValue($machine, 'Software\\Tarnwell', 0, $other->[1], $data, $type_read),
            "RegGetValue as $other->[0] after $given");
        is($data, "set by $given", "the value RegGetValue read after $given");
    }
    ok(Quenra::OwnRegSetValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $text, 'REG_SZ', 'again'),
        "OwnRegSetValue by $given");
    my %values;
    Quenra::RegEnumAllValues($machine, 'Software\\Tarnwell', 0, \%values);
    is_deeply([ grep { $_ ne 'Value' && $_ ne 'Tick' } sort keys %values ], [ $held ],
        "one value, listed in UTF-8, after $given");
    my $index = 0;
    my ($name, $type_read, $data) = ('old', 'old', 'old');
    1 while Quenra::RegEnumValue($key, $index++, $name, 0, $type_read, $data) && $name ne $held;
    is($name, $held, "RegEnumValue lists it in UTF-8 after $given");
    ok(Quenra::RegDeleteValue($key, $text), "RegDeleteValue by $given");
    ok(!Quenra::RegQueryValueEx($key, $held, 0, $type_read, $data), "gone after $given");
    ok(Quenra::OwnRegSetValueEx('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $text, 'REG_SZ', 'x', my $error)
        && Quenra::OwnRegDeleteValue('HKEY_LOCAL_MACHINE', 'Software\\Tarnwell', $text)
        && !Quenra::RegQueryValueEx($key, $held, 0, $type_read, $data), "OwnRegDeleteValue by $given");
}
# Text data with "é" as its ANSI byte, the same upgraded, and an emoji is
# held in UTF-8, as OwnRegSetValue holds it, and read back so; binary data
# stays the string's bytes. [ type, data written, data read ] per form.
for my $case (name_forms()) {
    my ($given, $text, $held) = @$case;
    for my $write ([ 1, $text, $held ], [ 2, $text, $held ], [ 7, "$text\0x\0", "$held\0x\0" ]) {
        my ($type, $written, $read) = @$write;
        my ($got_type, $data) = ('old', 'old');
        ok(Quenra::RegSetValueEx($key, 'Text', 0, $type, $written)
            && Quenra::RegQueryValueEx($key, 'Text', 0, $got_type, $data), "type $type set as $given");
        is(unpack('H*', $data), unpack('H*', $read), "type $type held in UTF-8 as $given");
    }
    ok(Quenra::RegSetValue($key, 'Sub', 1, $text), "RegSetValue with $given");
    my ($got_type, $data, $sub) = ('old', 'old', 'old');
    ok(Quenra::RegOpenKey($key, 'Sub', $sub) && Quenra::RegQueryValueEx($sub, '', 0, $got_type, $data)
        && Quenra::RegCloseKey($sub), "the default value read after $given");
    is(unpack('H*', $data), unpack('H*', $held), "RegSetValue held it in UTF-8 as $given");
    ok(Quenra::RegDeleteKey($key, 'Sub') && Quenra::RegDeleteValue($key, 'Text'), "removed after $given");
}
my $raw = "caf\xE9";
ok(Quenra::RegSetValueEx($key, 'Raw', 0, 3, $raw) && Quenra::RegQueryValueEx($key, 'Raw', 0, my $raw_type, $raw)
    && $raw eq "caf\xE9" && Quenra::RegDeleteValue($key, 'Raw'), 'binary data kept as its bytes');
# A value whose name a hive holds as the lone byte (written before names were
# held in UTF-8) is still read, replaced and deleted by the name it lists.
my ($old_names, $old_made) = ('old', 'old');
ok(Quenra::RegCreateKeyEx($machine, 'Software\\OldNames', 0, '', 0, 0, '', $old_names, $old_made), 'a key for old names');
write_text("$folder/old names", "TWHIVE 2\nkey -\nvalue 1 " . unpack('H*', "caf\xE9") . " " . unpack('H*', 'old')
    . "\nend 1 1\n");
ok(Quenra::RegRestoreKey($old_names, "$folder/old names"), 'a hive with a name in its ANSI byte restored');
my ($old_name, $old_type, $old_data) = ('old', 'old', 'old');
ok(Quenra::RegEnumValue($old_names, 0, $old_name, 0, $old_type, $old_data), 'its value listed');
is($old_name, "caf\xE9", 'by the name the hive holds');
ok(Quenra::RegQueryValueEx($old_names, $old_name, 0, $old_type, $old_data) && $old_data eq 'old',
    'and read by that name');
ok(Quenra::RegSetValueEx($old_names, $old_name, 0, 1, 'new'), 'set by that name');
my %old_values;
is(Quenra::RegEnumAllValues($old_names, '', 0, \%old_values), 1, 'still one value');
is($old_values{"caf\xE9"}{value}, 'new', 'with the new text');
ok(Quenra::RegDeleteValue($old_names, $old_name), 'deleted by that name');
ok(!Quenra::RegEnumValue($old_names, 0, $old_name, 0, $old_type, $old_data), 'and gone');
ok(Quenra::RegCloseKey($old_names) && Quenra::RegDeleteKey($machine, 'Software\\OldNames'), 'the key removed');

# A handle whose key was deleted refers to nothing: no call through it makes
# the key again.
my $gone = 'old';
ok(Quenra::RegCreateKeyEx($machine, 'Software\\Tarnwell\\Gone', 0, '', 0, 0xF003F, '', $gone, my $gone_made),
    'a key to delete');
ok(Quenra::RegDeleteKey($machine, 'Software\\Tarnwell\\Gone'), 'deleted while its handle is open');
ok(!Quenra::RegCreateKeyEx($gone, 'Sub', 0, '', 0, 0xF003F, '', my $under, my $under_made),
    'no subkey created under it');
ok(!Quenra::RegSetValue($gone, 'Sub', 1, 'x'), 'nor set with RegSetValue');
ok(!Quenra::RegSetValueEx($gone, 'Value', 0, 1, 'x'), 'nor a value set');
ok(!Quenra::RegOpenKey($machine, 'Software\\Tarnwell\\Gone', my $reopened), 'the key stays deleted');
ok(Quenra::RegCloseKey($gone), 'the handle closed');

no_leaks_ok { eval { Quenra::RegSetValueEx($key, 'Bad', 0, 6, 'x') } } 'a dying RegSetValueEx';
no_leaks_ok { Quenra::RegSetKeySecurity($key, 4, 'no descriptor') } 'RegSetKeySecurity';
ok(Quenra::RegCloseKey($key), 'the created key closed');

# Each run of a script is a process of its own on the same registry: a hive
# the first run left loaded is unloaded as its process ends, its changes
# written back to its file, so the next run finds the key free to load
# again. A child the script forked ends without touching the hive.
my @include = map { "-I$_" } grep { !ref } @INC;
sub run_script {
    my ($script, @arguments) = @_;
    open(my $run, '-|', $^X, @include, '-e', $script, @arguments) or die "perl: $!";
    local $/;
    my $output = <$run>;
    close($run);
    return $output;
}
my $left = "$folder/left";
write_text($left, file_text("$folder/hive"));
my $first = q{
    use Quenra;
    my $file = shift;
    Quenra::RegLoadKey(0x80000002, 'Left', $file) or die "not loaded\n";
    Quenra::RegOpenKey(0x80000002, 'Left', my $key) or die "not opened\n";
    Quenra::RegSetValueEx($key, 'Run', 0, 1, 'first') or die "not set\n";
    my $child = fork() // die "fork: $!\n";
    exit(0) if $child == 0;
    waitpid($child, 0);
    Quenra::RegOpenKey(0x80000002, 'Left', my $again) or die "unloaded by the child\n";
    Quenra::RegSetValueEx($again, 'After', 0, 1, 'child') or die "not set after the child\n";
    print "left loaded\n";
};
is(run_script($first, $left), "left loaded\n", 'a run leaves a hive loaded, past its forked child');
my $second = q{
    use Quenra;
    my $file = shift;
    print Quenra::RegLoadKey(0x80000002, 'Left', $file) ? "loaded" : "not loaded", "\n";
    Quenra::RegOpenKey(0x80000002, 'Left', my $key);
    for my $name ('Run', 'After') {
        my $value = 'none';
        Quenra::RegQueryValueEx($key, $name, 0, my $type, $value);
        print "$name=$value\n";
    }
    Quenra::RegCloseKey($key);
    print Quenra::RegUnLoadKey(0x80000002, 'Left') ? "unloaded" : "not unloaded", "\n";
};
is(run_script($second, $left), "loaded\nRun=first\nAfter=child\nunloaded\n",
    'the next run loads it again, with the first run\'s changes');
ok(!Quenra::RegOpenKey($machine, 'Left', my $left_key), 'and no key is left behind');
# A hive the forked child loads itself is the child's: the child's end
# unloads it with its changes, and leaves the parent's hive loaded.
my $forked = q{
    use Quenra;
    my ($file, $childFile) = @ARGV;
    Quenra::RegLoadKey(0x80000002, 'Left', $file) or die "not loaded\n";
    my $child = fork() // die "fork: $!\n";
    if ($child == 0) {
        Quenra::RegLoadKey(0x80000002, 'Child', $childFile) or die "child's not loaded\n";
        Quenra::RegOpenKey(0x80000002, 'Child', my $key) or die "child's not opened\n";
        Quenra::RegSetValueEx($key, 'By', 0, 1, 'child') or die "child's not set\n";
        exit(0);
    }
    waitpid($child, 0);
    print Quenra::RegOpenKey(0x80000002, 'Child', my $childKey) ? "child's left" : "child's unloaded", "\n";
    print Quenra::RegOpenKey(0x80000002, 'Left', my $key) ? "parent's loaded" : "parent's unloaded", "\n";
};
my $child_hive = "$folder/child hive";
write_text($child_hive, file_text("$folder/hive"));
is(run_script($forked, $left, $child_hive), "child's unloaded\nparent's loaded\n",
    "a forked child's end unloads its own hive only");
my $child_key;
ok(Quenra::RegLoadKey($machine, 'Child', $child_hive) && Quenra::RegOpenKey($machine, 'Child', $child_key)
    && Quenra::RegQueryValueEx($child_key, 'By', 0, $type, $value), "the child's hive loads again");
is($value, 'child', "with the child's change");
ok(Quenra::RegCloseKey($child_key) && Quenra::RegUnLoadKey($machine, 'Child'), "the child's hive unloaded");
ok(!Quenra::RegOpenKey($machine, 'Left', $left_key), "the parent's hive unloaded at the parent's end");

# A hive file is one script's at a time, whichever process runs it: while
# one run has it loaded, another run's load is refused, so that its unload
# cannot write an older tree over the first run's changes.
my $shared = "$folder/shared";
write_text($shared, file_text("$folder/hive"));
my $holder = q{
    use Quenra;
    $| = 1;
    my ($file, $name) = @ARGV;
    print Quenra::RegLoadKey(0x80000002, $name, $file) ? "loaded\n" : "refused\n";
    if (<STDIN> eq "change\n") {
        Quenra::RegOpenKey(0x80000002, $name, my $key) or die "not opened\n";
        Quenra::RegSetValueEx($key, 'Change', 0, 1, $name) or die "not set\n";
        Quenra::RegCloseKey($key);
    }
    print Quenra::RegUnLoadKey(0x80000002, $name) ? "unloaded\n" : "not unloaded\n";
};
my (%from, %to, %pid);
for my $name ('First', 'Second') {
    $pid{$name} = open2($from{$name}, $to{$name}, $^X, @include, '-e', $holder, $shared, $name);
    is(readline($from{$name}), $name eq 'First' ? "loaded\n" : "refused\n",
        "$name run: " . ($name eq 'First' ? 'the hive loaded' : 'refused while another process has it'));
}
print { $to{First} } "change\n";
is(readline($from{First}), "unloaded\n", 'the first run changed its hive and unloaded it');
print { $to{Second} } "keep\n";
is(readline($from{Second}), "not unloaded\n", 'the second run has no hive to unload');
waitpid($pid{$_}, 0) for keys %pid;
ok(Quenra::RegLoadKey($machine, 'Shared', $shared), 'once unloaded, another process loads it');
ok(Quenra::RegOpenKey($machine, 'Shared', $opened) && Quenra::RegQueryValueEx($opened, 'Change', 0, $type, $value),
    'with the first run\'s change');
is($value, 'First', 'as that run made it');
ok(Quenra::RegCloseKey($opened) && Quenra::RegUnLoadKey($machine, 'Shared'), 'and unloaded');
ok(!Quenra::RegOpenKey($machine, 'Second', $opened), 'no key of the refused run is left');

done_testing();
