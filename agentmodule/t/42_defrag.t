# DefragCount on real files, and a module tree without QUENRA_Defrag.
use strict;
use warnings;
use File::Temp qw(tempdir);
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder tree_without name_forms);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $folder = tempdir(CLEANUP => 1);
open(my $file, '>', "$folder/file") or die "file: $!";
print $file 'x' x 10000;
close($file);

my $error = 'old';
my $count = Quenra::DefragCount("$folder/file", $error);
ok($count == 1 || $count == -1, 'one extent, or none where the file system cannot count');
isnt($error, '', 'the library says how it went');
is(Quenra::DefragCount("$folder/missing", $error), -1, 'a missing file');
is($error, 'The system cannot find the file specified.', 'its text');
is(Quenra::DefragCount("$folder/file\0.txt", $error), -1, 'a path with a NUL byte names no file');
is($error, 'The filename, directory name, or volume label syntax is incorrect.', 'the invalid-name text');
# A file named with "é" as its ANSI byte, the same upgraded, or an emoji is
# the file named in UTF-8, as the file functions find it.
for my $case (name_forms()) {
    my ($given, $name, $utf8) = @$case;
    open(my $named, '>', "$folder/$utf8") or die "$utf8: $!";
    print $named 'x' x 10000;
    close($named);
    my $expected = Quenra::DefragCount("$folder/file", my $expected_error);
    is(Quenra::DefragCount("$folder/$name", $error), $expected, "the count of a file named by $given");
    is($error, $expected_error, "and its text for $given");
    unlink("$folder/$utf8");
}
no_leaks_ok { Quenra::DefragCount("$folder/file", my $text) } 'no leaks';

# The line the library writes when it cannot count (a device has no extents)
# comes after what the script printed before the call, also on a pipe, where
# the script's lines wait in its buffer.
open(my $device, '-|', $^X, '-I' . module_folder(), '-MQuenra', '-e',
    'print "before\n"; my $e; Quenra::DefragCount("/dev/null", $e); print "\nafter\n"') or die "perl: $!";
is(do { local $/; <$device> }, "before\nEnumerate file clusters: \nafter\n", 'its line keeps its place on a pipe');
close($device);

my $tree = tree_without('QUENRA_Defrag');
local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', 'my $e; print Quenra::DefragCount($ARGV[0], $e), "[$e]"',
    "$folder/file") or die "perl: $!";
like(do { local $/; <$without> }, qr/^-1\[Loading QUENRA_Defrag\.dll: /, 'without the library');
close($without);

done_testing();
