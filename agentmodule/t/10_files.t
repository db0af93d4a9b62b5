# Drives, files and paths on real files of a temporary folder.
use strict;
use warnings;
use Encode qw(encode);
use File::Basename qw(dirname);
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;
use FindBin;
use Quenra;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(make_locale module_folder run_in_locale);

my $folder = tempdir(CLEANUP => 1);

sub write_file {
    my ($name, $content) = @_;
    open(my $file, '>:raw', "$folder/$name") or die "$name: $!";
    print $file $content;
    close($file);
    return "$folder/$name";
}

# Checksums: [ content, checksum ].
for my $case ([ '', '00000000' ], [ 'abc', 'CA6598D0' ]) {
    my $checksum = 'old';
    ok(Quenra::ChecksumFile(write_file('sum', $case->[0]), $checksum), "checksum of '$case->[0]'");
    is($checksum, $case->[1], "checksum value of '$case->[0]'");
}
my $checksum = 'old';
ok(!Quenra::ChecksumFile("$folder/missing", $checksum), 'a missing file has no checksum');
is($checksum, '', 'and its checksum is emptied');

# Sizes: [ bytes, text ].
for my $case ([ 0, '0KB' ], [ 1, '1KB' ], [ 1024, '1KB' ], [ 1025, '2KB' ]) {
    my ($attributes, $creation, $access, $write, $size) = ('old') x 5;
    ok(Quenra::FileAttributes(write_file('size', 'a' x $case->[0]), $attributes, $creation, $access, $write, $size),
        "attributes of $case->[0] bytes");
    is($size, $case->[1], "size of $case->[0] bytes");
    is($attributes, 'archive ', 'a plain file');
    like($write, qr/^\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}$/, 'last write time');
}
# A sparse file past 4 TiB (it takes no room): its kilobytes are given whole.
{
    my $path = write_file('huge', '');
    truncate($path, (5 << 40) + 1) or die "truncate $path: $!";
    my ($attributes, $creation, $access, $write, $size) = ('old') x 5;
    ok(Quenra::FileAttributes($path, $attributes, $creation, $access, $write, $size), 'attributes of a file past 4 TiB');
    is($size, '5368709121KB', 'its size in kilobytes, whole');
    unlink $path;
}
my @outputs = ('old') x 5;
ok(!Quenra::FileAttributes("$folder/missing", @outputs), 'a missing file has no attributes');
is(join('', @outputs), '', 'and every output is emptied');

# Drives: listed twice, each drive twice.
my (@names, @types, @sizes, @frees);
my $count = Quenra::AllLogicalDrives(\@names, \@types, \@sizes, \@frees);
ok($count >= 1, 'at least the root drive');
like($names[0], qr/^C:\\ /, 'the root is C:');
is(Quenra::AllLogicalDrives(\@names, \@types, \@sizes, \@frees), $count, 'the same drives again');
is(scalar(@names), 2 * $count, 'appended, not replaced');
is($names[$count], $names[0], 'the root listed twice');
my (@computer, @local) = ('old');
my ($sysdisk, $winnt, $system32) = ('old') x 3;
ok(Quenra::GetDriveInfo(\@computer, \@local, $sysdisk, $winnt, $system32), 'drive info');
is($local[0], 'C:', 'the root drive is local');
ok(!grep({ $_ eq 'old' } @computer), 'myComputer emptied first');

# File lists: suffixes compare without case; a folder's entries come first.
mkdir("$folder/tree") or die $!;
mkdir("$folder/tree/sub") or die $!;
write_file("tree/$_", '') for qw(a.log b.Log log sub/c.txt);
my @files = ('old');
is(Quenra::BuildFileList("$folder/tree", 0, [ '.LOG' ], \@files), 2, 'two log files');
is(join(' ', sort @files), "$folder/tree/a.log $folder/tree/b.Log", 'the log files');
is(Quenra::BuildFileList("$folder/tree", 1, [], \@files), 5, 'every entry with subfolders');
my %at = map { $files[$_] => $_ } 0 .. $#files;
ok($at{"$folder/tree/sub/c.txt"} < $at{"$folder/tree/sub"}, 'a folder after its entries');

# Checksums of every entry a list gives: a FIFO no program writes to and a
# device (through a link) are no files to read, and are answered at once.
# The script ends itself (SIGALRM) should a checksum wait or read for ever.
mkdir("$folder/mixed") or die $!;
write_file('mixed/plain', 'abc');
system('mkfifo', "$folder/mixed/pipe") == 0 or die 'mkfifo failed';
symlink('/dev/zero', "$folder/mixed/zeros") or die $!;
my $summing = 'use POSIX (); alarm(20); Quenra::BuildFileList($ARGV[0], 0, [], \my @found);'
    . ' for (sort @found) { my $c = "old"; my $ok = Quenra::ChecksumFile($_, $c) ? 1 : 0; print s{.*/}{}r, "=$ok$c " }';
open(my $sums, '-|', $^X, '-I' . module_folder(), '-MQuenra', '-e', $summing, "$folder/mixed") or die "perl: $!";
is(do { local $/; <$sums> }, 'pipe=0 plain=1CA6598D0 zeros=0 ', 'only the regular file has a checksum');
close($sums);

# Version strings of a small Windows image, and of malformed ones.
sub pad4 { my ($bytes) = @_; $$bytes .= "\0" x ((4 - length($$bytes) % 4) % 4) }
sub block {
    my ($key, $value, $text, $children) = @_;
    my $bytes = ("\0" x 6) . encode('UTF-16LE', $key) . "\0\0";
    pad4(\$bytes);
    $bytes .= $value;
    pad4(\$bytes);
    $bytes .= $children // '';
    substr($bytes, 0, 6) = pack('vvv', length($bytes), $text ? length($value) / 2 : length($value), $text ? 1 : 0);
    pad4(\$bytes);
    return $bytes;
}
sub text { return encode('UTF-16LE', $_[0]) . "\0\0" }
sub image {
    my %strings = @_;
    my $table = join('', map { block($_, text($strings{$_}), 1) } sort keys %strings);
    my $version = block('VS_VERSION_INFO', "\0" x 52, 0,
        block('StringFileInfo', '', 1, block('040904B0', '', 1, $table))
        . block('VarFileInfo', '', 1, block('Translation', pack('vv', 0x0409, 0x04B0), 0)));
    my $directory = sub { pack('VVVvvVV', 0, 0, 0, 0, 1, @_) };
    my $resources = $directory->(16, 0x80000000 | 24) . $directory->(1, 0x80000000 | 48) . $directory->(0x409, 72)
        . pack('VVVV', 0x1000 + 88, length($version), 0, 0) . $version;
    my $bytes = "\0" x 0x200;
    substr($bytes, 0, 2) = 'MZ';
    substr($bytes, 0x3C, 4) = pack('V', 0x40);
    substr($bytes, 0x40, 24) = "PE\0\0" . pack('vvVVVvv', 0x14C, 1, 0, 0, 0, 224, 0x102);
    substr($bytes, 0x58, 224) = pack('v', 0x10B) . ("\0" x 90) . pack('V', 16)
        . join('', map { $_ == 2 ? pack('VV', 0x1000, length($resources)) : pack('VV', 0, 0) } 0 .. 15);
    substr($bytes, 0x58 + 224, 40) = ".rsrc\0\0\0" . pack('VVVV', length($resources), 0x1000, length($resources), 0x200)
        . ("\0" x 16);
    return $bytes . $resources;
}
my $pe = image(CompanyName => 'Tarnwell Ltd', FileVersion => '1.2.3.4', ProductName => 'Agent',
    SpecialBuild => 'nightly');
my @version = ('old') x 8;
is(Quenra::GetFileVersionInfo(write_file('small.exe', $pe), @version), 1, 'a version resource');
is(join('|', @version), 'Tarnwell Ltd||1.2.3.4||||Agent|', 'its strings');
my $special = 'old';
is(Quenra::GetFileVersionInfoOther("$folder/small.exe", $special), 1, 'the other string');
is($special, 'nightly', 'SpecialBuild');
for my $case ([ 'truncated', substr($pe, 0, length($pe) - 40) ], [ 'no image', 'MZ' ], [ 'empty', '' ],
    [ 'bad signature offset', do { my $b = $pe; substr($b, 0x3C, 4) = pack('V', 0x7FFFFFF0); $b } ]) {
    @version = ('old') x 8;
    is(Quenra::GetFileVersionInfo(write_file('bad.exe', $case->[1]), @version), 0, "$case->[0]: no resource");
    is(join('', @version), '', "$case->[0]: strings emptied");
    $special = 'kept';
    is(Quenra::GetFileVersionInfoOther("$folder/bad.exe", $special), 0, "$case->[0]: no other string");
    is($special, 'kept', "$case->[0]: SpecialBuild left alone");
}

# Paths.
$ENV{TW_FILES_TEST} = 'value';
my $expanded = 'old';
is(Quenra::ExpandEnvironmentStrings('%TW_FILES_TEST%/%TW_NONE%', $expanded), 16, 'characters with the terminator');
is($expanded, 'value/%TW_NONE%', 'unknown names stay');
# A name with a NUL byte names no variable: the system would read it only
# up to the NUL, as TW_FILES_TEST.
is(Quenra::ExpandEnvironmentStrings("%TW_FILES_TEST\0x%", $expanded), 18, 'a name with a NUL byte');
is($expanded, "%TW_FILES_TEST\0x%", 'stays as an unknown name');
# An expansion past the 4095 bytes handed back ends before the character that
# does not fit whole: [ name, last character in UTF-8 ].
for my $case ([ 'e_acute', "\xC3\xA9" ], [ 'sharp_s', "\xC3\x9F" ], [ 'cjk', "\xE6\x96\x87" ],
    [ 'emoji', "\xF0\x9F\x98\x80" ]) {
    my ($name, $character) = @$case;
    $ENV{TW_FILES_LONG} = ('a' x 4094) . $character;
    is(Quenra::ExpandEnvironmentStrings('%TW_FILES_LONG%', $expanded), 4094 + length($character) + 1,
        "$name: the length it needs");
    is($expanded, 'a' x 4094, "$name: cut before the character");
}
my ($short, $error) = ('old', 'kept');
is(Quenra::GetShortPathName("$folder/small.exe", $short, $error), 1, 'a short name');
is($short, "$folder/small.exe", 'is the path itself');
is($error, 'kept', 'the error is left alone on success');
is(Quenra::GetShortPathName("$folder/missing", $short, $error), 0, 'a missing path has no short name');
is($short, '', 'out emptied');
like($error, qr/^::GetShortPathName\(\): .*\(2\)$/, 'the error text');
my $directory = 'old';
ok(Quenra::CurrentDirectory($directory), 'current folder');
ok(-d $directory, 'is a folder');
ok(Quenra::GetExecutableDirectory($directory), 'the program folder');
is($directory, dirname(readlink('/proc/self/exe')), "the folder of perl");
$ENV{XDG_DATA_HOME} = "$folder/data";
my $path = 'old';
ok(Quenra::GetApplicationPath('Company', 'Product', $path), 'application folder');
is($path, "$folder/data/Company/Product", 'under the data folder');
ok(-d $path, 'created');

# A path with a NUL byte names no file: the system would read it only up to
# the NUL, which names another file (here small.exe and the folder itself).
# [ call, what it gives back besides its false answer ].
my $cut = "$folder/small.exe\0.txt";
my @given = ('old') x 8;
for my $case (
    [ 'ChecksumFile', sub { Quenra::ChecksumFile($cut, $given[0]) }, [''] ],
    [ 'FileAttributes', sub { Quenra::FileAttributes($cut, @given[0 .. 4]) }, [ ('') x 5 ] ],
    [ 'GetFileVersionInfo', sub { Quenra::GetFileVersionInfo($cut, @given) }, [ ('') x 8 ] ],
    [ 'GetFileVersionInfoOther', sub { Quenra::GetFileVersionInfoOther($cut, $given[0]) }, [] ],
    [ 'GetShortPathName', sub { Quenra::GetShortPathName($cut, $given[0], $given[1]) }, [''] ],
    [ 'BuildFileList', sub { my @names; Quenra::BuildFileList("$folder\0/tree", 1, [], \@names) + @names }, [] ],
    [ 'GetApplicationPath', sub { Quenra::GetApplicationPath("Other\0Company", 'Product', $given[0]) }, [''] ],
) {
    my ($name, $call, $expected) = @$case;
    @given = ('old') x 8;
    ok(!$call->(), "$name refuses a path with a NUL byte");
    is_deeply([ @given[0 .. $#$expected] ], $expected, "$name gives back nothing for it");
}
ok(!-e "$folder/data/Other", 'no folder made for the company before the NUL');
Quenra::GetShortPathName($cut, $short, $error);
like($error, qr/^::GetShortPathName\(\): .*\(123\)$/, 'the short name error says the name is not valid');

# A name with "é" as its ANSI byte, as the same text upgraded and as UTF-8
# bytes names the file the system holds in UTF-8, and so does an emoji name;
# what comes back is the name's UTF-8 bytes: [ given as, path, held ].
mkdir("$folder/caf\xC3\xA9") or die $!;
my $held = write_file("caf\xC3\xA9/caf\xC3\xA9.exe", $pe);
my $held_emoji = write_file("caf\xC3\xA9/smile\xF0\x9F\x98\x80.exe", $pe);
my $upgraded = "$folder/caf\xE9/caf\xE9.exe";
utf8::upgrade($upgraded);
for my $case ([ 'an ANSI byte', "$folder/caf\xE9/caf\xE9.exe", $held ], [ 'upgraded', $upgraded, $held ],
    [ 'UTF-8 bytes', $held, $held ], [ 'an emoji', "$folder/caf\xE9/smile\x{1F600}.exe", $held_emoji ]) {
    my ($given, $path, $expected) = @$case;
    my $sum = 'old';
    ok(Quenra::ChecksumFile($path, $sum), "ChecksumFile of a name given as $given");
    my @facts = ('old') x 5;
    ok(Quenra::FileAttributes($path, @facts), "FileAttributes of a name given as $given");
    @version = ('old') x 8;
    is(Quenra::GetFileVersionInfo($path, @version), 1, "GetFileVersionInfo of a name given as $given");
    $special = 'old';
    is(Quenra::GetFileVersionInfoOther($path, $special), 1, "GetFileVersionInfoOther of a name given as $given");
    ($short, $error) = ('old', 'kept');
    is(Quenra::GetShortPathName($path, $short, $error), 1, "GetShortPathName of a name given as $given");
    is($short, $expected, "the short name given as $given is the name the system holds");
    ok(!utf8::is_utf8($short), "and comes back as bytes for $given");
    (my $list_folder = $path) =~ s{/[^/]*$}{};
    my @names;
    is(Quenra::BuildFileList($list_folder, 0, [ '.exe' ], \@names), 2, "BuildFileList of a folder given as $given");
    is(join(' ', sort @names), join(' ', sort $held, $held_emoji), "the names in the folder given as $given");
}
# A suffix with "é" as its ANSI byte and the same upgraded pick the name the
# system holds in UTF-8.
my $suffix_file = write_file("caf\xC3\xA9/list.caf\xC3\xA9", '');
my $upgraded_suffix = ".caf\xE9";
utf8::upgrade($upgraded_suffix);
for my $suffix (".caf\xE9", $upgraded_suffix) {
    my @names;
    is(Quenra::BuildFileList("$folder/caf\xC3\xA9", 0, [ $suffix ], \@names), 1, 'one file by a non-ASCII suffix');
    is_deeply(\@names, [ $suffix_file ], 'the file the suffix names');
}
unlink($suffix_file) or die $!;
# A name the system holds in bytes that are not UTF-8 is that file, also
# when the same text in UTF-8 names another: the names a folder list gives
# back reach the files listed. [ name held, its content ].
mkdir("$folder/raw\xE9") or die $!;
my %raw = ("raw\xE9/lat\xE9.exe" => $pe, "raw\xE9/lat\xC3\xA9.exe" => 'other', "raw\xE9/only\xFF.exe" => 'abc');
write_file($_, $raw{$_}) for keys %raw;
my @raw_names;
is(Quenra::BuildFileList("$folder/raw\xE9", 0, [ '.exe' ], \@raw_names), 3, 'BuildFileList of a folder held in bytes');
is(join(' ', sort @raw_names), join(' ', sort map { "$folder/$_" } keys %raw), 'gives the names held');
for my $name (sort keys %raw) {
    my $path = "$folder/$name";
    my ($sum, $expected) = ('old', 'old');
    ok(Quenra::ChecksumFile($path, $sum), "ChecksumFile of the name held as $name");
    write_file('sum', $raw{$name});
    Quenra::ChecksumFile("$folder/sum", $expected);
    is($sum, $expected, "is the checksum of the file held as $name");
    my @facts = ('old') x 5;
    ok(Quenra::FileAttributes($path, @facts), "FileAttributes of the name held as $name");
    is($facts[4], length($raw{$name}) ? '1KB' : '0KB', "of the file held as $name");
    ($short, $error) = ('old', 'kept');
    is(Quenra::GetShortPathName($path, $short, $error), 1, "GetShortPathName of the name held as $name");
    is($short, $path, "is the name held as $name");
}
@version = ('old') x 8;
is(Quenra::GetFileVersionInfo("$folder/raw\xE9/lat\xE9.exe", @version), 1, 'the version of the file held in bytes');
is($version[0], 'Tarnwell Ltd', 'is read from that file');
$special = 'old';
is(Quenra::GetFileVersionInfoOther("$folder/raw\xE9/lat\xE9.exe", $special), 1, 'its other string');
is($special, 'nightly', 'is read from that file');
my $company = "Caf\xE9";
for my $case ([ 'an ANSI byte', $company ], [ 'upgraded', do { my $c = $company; utf8::upgrade($c); $c } ]) {
    $path = 'old';
    ok(Quenra::GetApplicationPath($case->[1], 'Product', $path), "application folder of a company given as $case->[0]");
    is($path, "$folder/data/Caf\xC3\xA9/Product", "is named in UTF-8 for a company given as $case->[0]");
    ok(-d $path, "and exists for a company given as $case->[0]");
}

# Suffixes and version keys compare without case alike in every locale: under
# a Turkish one "I" and "i" still match.
SKIP: {
    my $locales = make_locale('tr_TR.UTF-8') or skip('localedef is not installed: no Turkish locale can be made', 2);
    mkdir("$folder/turkish") or die $!;
    write_file("turkish/$_", '') for qw(setup.ini SETUP.INF note.txt);
    my $upper_keys = $pe;
    for my $key (qw(StringFileInfo VarFileInfo FileVersion)) {
        my ($from, $to) = map { encode('UTF-16LE', $_) } $key, uc($key);
        $upper_keys =~ s/\Q$from\E/$to/ or die "no $key";
    }
    write_file('turkish.exe', $upper_keys);
    my $output = run_in_locale($locales, 'tr_TR.UTF-8', <<'CODE', $folder);
my ($folder) = @ARGV;
my @names;
print Quenra::BuildFileList("$folder/turkish", 0, [ '.INI', '.inf' ], \@names), ' ', join(' ', sort @names), "\n";
my @version = ('old') x 8;
print Quenra::GetFileVersionInfo("$folder/turkish.exe", @version), ' ', join('|', @version), "\n";
CODE
    my ($list, $version) = split /\n/, $output;
    is($list, "2 $folder/turkish/SETUP.INF $folder/turkish/setup.ini", 'suffixes under a Turkish locale');
    is($version, '1 Tarnwell Ltd||1.2.3.4||||Agent|', 'version keys under a Turkish locale');
}

no_leaks_ok { Quenra::ChecksumFile("$folder/small.exe", $checksum) } 'ChecksumFile';
no_leaks_ok { Quenra::GetFileVersionInfo("$folder/small.exe", @version) } 'GetFileVersionInfo';
no_leaks_ok { Quenra::BuildFileList("$folder/tree", 1, [ 'log' ], \@files) } 'BuildFileList';
no_leaks_ok { my @n; Quenra::AllLogicalDrives(\@n, [], [], []) } 'AllLogicalDrives';

done_testing();
