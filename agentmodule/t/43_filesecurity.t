# File rights and account names through QUENRA_FileSecurity.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(name_forms);
use Quenra;

my $folder = tempdir(CLEANUP => 1);
open(my $file, '>', "$folder/file") or die "file: $!";
close($file);
chmod(0604, "$folder/file") or die "chmod: $!";

my ($mask, $rights, $error) = ('old') x 3;
ok(Quenra::FileSecurityGetRightsForUser("$folder/file", 'nobody', $mask, $rights, $error), 'rights of others');
is($mask, '00120089', 'read, as eight hexadecimal digits');
is($rights, 'READ_CONTROL,SYNCHRONIZE,FILE_READ_DATA,FILE_LIST_DIRECTORY,FILE_READ_EA,FILE_READ_ATTRIBUTES,'
    . 'FILE_GENERIC_READ', 'their names');
is($error, '', 'no error');

# A file named with "é" as its ANSI byte, the same upgraded, or an emoji is
# the file named in UTF-8, as the file functions find it.
for my $case (name_forms()) {
    my ($given, $name, $utf8) = @$case;
    open(my $named, '>', "$folder/$utf8") or die "$utf8: $!";
    close($named);
    chmod(0604, "$folder/$utf8") or die "chmod: $!";
    ok(Quenra::FileSecurityGetRightsForUser("$folder/$name", 'nobody', $mask, $rights, $error),
        "rights on a file named by $given");
    is($mask, '00120089', "read, on the file named by $given");
    unlink("$folder/$utf8");
}

ok(!Quenra::FileSecurityGetRightsForUser("$folder/missing", 'nobody', $mask, $rights, $error), 'a missing file');
is($mask, '00000000', 'mask zero');
is($rights, '', 'no rights text');
is($error, 'The system cannot find the file specified.', 'the system text');

ok(Quenra::FileSecurityCheckValidAccountName('nobody', $error), 'a known account');
is($error, '', 'no error');
ok(!Quenra::FileSecurityCheckValidAccountName('no-such-account-here', $error), 'an unknown account');
is($error, 'No mapping between account names and security IDs was done.', 'its text');

# A path or account name with a NUL byte names no file and no account: the
# library would read it only up to the NUL.
($mask, $rights, $error) = ('old') x 3;
ok(!Quenra::FileSecurityGetRightsForUser("$folder/file\0.txt", 'nobody', $mask, $rights, $error),
    'a path with a NUL byte');
is_deeply([ $mask, $rights, $error ], [ '00000000', '', 'The filename, directory name, or volume label syntax is incorrect.' ],
    'no rights, and the invalid-name text');
ok(!Quenra::FileSecurityGetRightsForUser("$folder/file", "nobody\0x", $mask, $rights, $error), 'an account with one');
is($error, 'No mapping between account names and security IDs was done.', 'names no account');
ok(!Quenra::FileSecurityCheckValidAccountName("nobody\0x", $error), 'is no valid account name');
is($error, 'No mapping between account names and security IDs was done.', 'its text');

no_leaks_ok {
    Quenra::FileSecurityGetRightsForUser("$folder/file", 'nobody', my $m, my $r, my $e);
    Quenra::FileSecurityCheckValidAccountName('nobody', my $x);
} 'no leaks';

done_testing();
