# Shares added, listed, changed, queried and deleted on private Samba user
# shares.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;

my $folder;
BEGIN {
    $folder = tempdir(CLEANUP => 1);
    mkdir("$folder/usershares") or die $!;
    chmod(01770, "$folder/usershares") or die $!;
    mkdir("$folder/$_") or die $! for qw(data other);
    open(my $config, '>', "$folder/smb.conf") or die $!;
    print $config "[global]\nusershare path = $folder/usershares\nusershare max shares = 100\n",
        "usershare owner only = no\n";
    close($config);
    $ENV{TARNWELL_SAMBA_CONFIG} = "$folder/smb.conf";
}
use Quenra;

plan skip_all => 'the net program does not run here'
    if system('net', '-s', "$folder/smb.conf", 'usershare', 'info', '*') != 0;

my $error = 'old';
is(Quenra::AddShare('docs', 'secret', "$folder/data", 'My docs', 'nonsense', 5, 'Read,Write', $error), 1, 'added');
is($error, '', 'no error');
is(Quenra::AddShare('all', '', "$folder/other", '', 'disk', 0, 'read write create exec delete attrib perm', $error),
    1, 'a second share');

is(Quenra::AddShare('DOCS', '', "$folder/other", 'Other docs', 'disk', 0, 'read', $error), 0,
    'a name in use in another case');
like($error, qr/^NetShareAdd\(\): .*\(2118\)$/, 'refused as already shared');

my %shares = (stale => 1);
is(Quenra::GetAllSharedResources(\%shares), 2, 'two shares');
is(join(',', sort keys %shares), '0,1', 'keyed by position');
my %by_name = map { $_->{netname} => $_ } values %shares;
is($by_name{docs}{path}, "$folder/data", 'path');
is($by_name{docs}{remark}, 'My docs', 'remark');
is($by_name{docs}{type}, 'Disk Drive', 'a disk share');
is($by_name{docs}{passwd}, '', 'no password kept');
is($by_name{docs}{permissions}, 'Read, Execute', 'read permissions');
is($by_name{docs}{security}, 'Allow=(Everyone, RX)', 'security text');
is($by_name{docs}{max_uses}, -1, 'unlimited');
is($by_name{docs}{current_uses}, 0, 'not in use');
is($by_name{all}{permissions}, 'All', 'all permissions');

is(Quenra::ModifyShare('docs', 'papers', "$folder/other", '', $error), 1, 'renamed and moved');
my ($path, $remark) = ('old', 'old');
is(Quenra::GetShareInfo('', 'papers', $path, $remark, $error), 1, 'queried');
is($path, "$folder/other", 'the new path');
is($remark, '', 'the remark cleared');
is(Quenra::GetShareInfo('', 'docs', $path, $remark, $error), 0, 'the old name is gone');
like($error, qr/^NetShareGetInfo\(\): .*\(2310\)$/, 'its error');
is($path, "$folder/other", 'path left alone');
is(Quenra::GetShareInfo('faraway', 'papers', $path, $remark, $error), 0, 'another server');
like($error, qr/\(53\)$/, 'cannot be reached');

# Hostile and unsupported shares: [ name, path, remark, type, error ].
for my $case ([ '../up', "$folder/data", '', '', qr/^NetShareAdd\(\): .*\(123\)$/ ],
    [ "line\nbreak", "$folder/data", '', '', qr/\(123\)$/ ],
    [ 'bad', "$folder/data", "two\npath=/etc", '', qr/\(87\) - Error in parameter 3$/ ],
    [ 'printer', "$folder/data", '', 'Print', qr/\(50\)$/ ],
    [ 'IPC$', "$folder/data", '', '', qr/\(2118\)$/ ],
    [ 'homes', "$folder/data", '', '', qr/\(2118\)$/ ],
    [ 'a;b', "$folder/data", '', '', qr/\(123\)$/ ],
    [ 'who', "$folder/data", 'for %U', '', qr/\(87\) - Error in parameter 3$/ ]) {
    is(Quenra::AddShare($case->[0], '', $case->[1], $case->[2], $case->[3], 0, 'read', $error), 0, "refused $case->[0]");
    like($error, $case->[4], "error of $case->[0]");
}

# Names and remarks that begin with "-" would be options of net.
is(Quenra::AddShare('-V', '', "$folder/data", '', 'disk', 0, 'read', $error), 0, 'a share named -V');
like($error, qr/^NetShareAdd\(\): .*\(123\)$/, 'is an invalid name');
is(Quenra::AddShare('dash', '', "$folder/data", '-V', 'disk', 0, 'read', $error), 0, 'a remark -V');
like($error, qr/^NetShareAdd\(\): .*\(87\) - Error in parameter 3$/, 'is an invalid parameter');
is(Quenra::ModifyShare('papers', 'moved', "$folder/data", '-V', $error), 0, 'a rename with the remark -V');
like($error, qr/^NetShareSetInfo\(\): .*\(87\) - Error in parameter 3$/, 'is refused');
is(Quenra::ModifyShare('papers', '-V', "$folder/data", '', $error), 0, 'a rename to -V');
like($error, qr/^NetShareSetInfo\(\): .*\(123\)$/, 'is refused');
is(Quenra::GetShareInfo('', 'papers', $path, $remark, $error), 1, 'the share stays under its name');
is(Quenra::GetShareInfo('', 'moved', $path, $remark, $error), 0, 'and nothing was made');
is(Quenra::DeleteShare('-V', $error), 0, 'no share named -V is deleted');
like($error, qr/\(123\)$/, 'an invalid name');
my %after;
is(Quenra::GetAllSharedResources(\%after), 2, 'still the two shares');

is(Quenra::DeleteShare('papers', $error), 1, 'deleted');
is(Quenra::DeleteShare('papers', $error), 0, 'deleted already');
like($error, qr/^NetShareDel\(\): /, 'its error');
is(Quenra::DeleteShare('all', $error), 1, 'the second deleted');
is(Quenra::GetAllSharedResources(\%shares), 0, 'no shares left');

# A remark longer than the 1023 bytes GetShareInfo returns ends before the
# character that does not fit whole: [ name, last character in UTF-8 ].
for my $case ([ 'e_acute', "\xC3\xA9" ], [ 'sharp_s', "\xC3\x9F" ], [ 'cjk', "\xE6\x96\x87" ],
    [ 'emoji', "\xF0\x9F\x98\x80" ]) {
    my ($name, $character) = @$case;
    my $long = ('a' x 1022) . $character;
    is(Quenra::AddShare($name, '', "$folder/data", $long, 'disk', 0, 'read', $error), 1, "a long remark ending in $name");
    is(Quenra::GetShareInfo('', $name, $path, $remark, $error), 1, "$name queried");
    is($remark, 'a' x 1022, "the remark cut before the $name character");
    is(Quenra::DeleteShare($name, $error), 1, "$name deleted");
}

# A path and a remark with "é" as its ANSI byte, the same upgraded, and an
# emoji: the share holds them in UTF-8 and they read back as UTF-8 bytes:
# [ share, text given, text held ].
mkdir("$folder/caf\xC3\xA9") or die $!;
mkdir("$folder/smile\xF0\x9F\x98\x80") or die $!;
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'bytes', "caf\xE9", "caf\xC3\xA9" ], [ 'upgraded', $upgraded, "caf\xC3\xA9" ],
    [ 'emoji', "smile\x{1F600}", "smile\xF0\x9F\x98\x80" ]) {
    my ($share, $given, $held) = @$case;
    is(Quenra::AddShare($share, '', "$folder/$given", "$given docs", 'disk', 0, 'Read', $error), 1,
        "$share: added with non-ASCII texts");
    ($path, $remark) = ('old', 'old');
    is(Quenra::GetShareInfo('', $share, $path, $remark, $error), 1, "$share: queried");
    is_deeply([ $path, $remark ], [ "$folder/$held", "$held docs" ], "$share: path and remark in UTF-8");
    is(Quenra::ModifyShare($share, $share, "$folder/$given", "$given papers", $error), 1, "$share: changed");
    Quenra::GetShareInfo('', $share, $path, $remark, $error);
    is_deeply([ $path, $remark ], [ "$folder/$held", "$held papers" ], "$share: changed in UTF-8");
    is(Quenra::DeleteShare($share, $error), 1, "$share: deleted");
}

# A folder the system holds by a name that is not UTF-8 is the folder
# shared, also when the same text in UTF-8 names another.
mkdir("$folder/lat\xE9") or die $!;
mkdir("$folder/lat\xC3\xA9") or die $!;
is(Quenra::AddShare('raw', '', "$folder/lat\xE9", '', 'disk', 0, 'Read', $error), 1, 'a folder held in bytes shared');
is(Quenra::GetShareInfo('', 'raw', $path, $remark, $error), 1, 'and queried');
is($path, "$folder/lat\xE9", 'the share holds that folder');
is(Quenra::ModifyShare('raw', 'raw', "$folder/lat\xE9", 'moved', $error), 1, 'changed');
Quenra::GetShareInfo('', 'raw', $path, $remark, $error);
is($path, "$folder/lat\xE9", 'and still holds that folder');
is(Quenra::DeleteShare('raw', $error), 1, 'deleted');

# A folder path longer than 1023 bytes is given whole: cut, it would name
# no folder or another one.
my $deep = $folder;
while (length($deep) < 1100) {
    $deep .= '/' . ('d' x 200);
    mkdir($deep) or die $!;
}
is(Quenra::AddShare('deep', '', $deep, '', 'disk', 0, 'Read', $error), 1, 'a deep folder shared') or diag($error);
is(Quenra::GetShareInfo('', 'deep', $path, $remark, $error), 1, 'and queried');
is($path, $deep, 'its path whole');
is(Quenra::DeleteShare('deep', $error), 1, 'deleted');

no_leaks_ok { Quenra::GetAllSharedResources(\%shares) } 'GetAllSharedResources';
no_leaks_ok { Quenra::DeleteShare('none', $error) } 'DeleteShare';

done_testing();
