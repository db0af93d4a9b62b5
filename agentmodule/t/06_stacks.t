# The module's calls on a script thread with a small stack (threads'
# stack_size of 64 KiB): each runs to its answer. Each case is a perl of
# its own, as an overflow ends the whole process.
use strict;
use warnings;
use Config;
use File::Temp qw(tempdir tempfile);
use Test::More;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder private_registry);

plan skip_all => 'this perl has no threads' unless $Config{useithreads};

my $folder = tempdir(CLEANUP => 1);
mkdir("$folder/usershares") or die "usershares: $!";
chmod(01770, "$folder/usershares") or die "usershares: $!";
open(my $config, '>', "$folder/smb.conf") or die "smb.conf: $!";
print $config "[global]\nusershare path = $folder/usershares\nusershare max shares = 100\n";
close($config);
$ENV{TARNWELL_SAMBA_CONFIG} = "$folder/smb.conf";
my $has_net = system("net -s $folder/smb.conf usershare info '*' >/dev/null 2>&1") == 0;

# The source Tester of the Application log takes its texts from a message
# file.
private_registry();
mkdir("$folder/logs") or die "logs: $!";
$ENV{TARNWELL_EVENTLOG_FOLDER} = "$folder/logs";
open(my $messages, '>', "$folder/tester.msg") or die "tester.msg: $!";
print $messages "TWMSG 1\n1000 Saw %1\\r\\n\n";
close($messages);
# What the main thread runs first is given the test's folder.
my $source = <<'SOURCE';
my $key_name = 'SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tester';
Quenra::RegCreateKeyEx(0x80000002, $key_name, 0, '', 0, 0xF003F, '', my $key, my $made) or die "no key\n";
Quenra::RegSetValueEx($key, 'EventMessageFile', 0, 1, "$ARGV[0]/tester.msg") or die "no value\n";
Quenra::WriteEventLog('', 'Tester', 'information', 0, 1000, [ 'one' ]) or die "no event\n";
SOURCE

# A key 500 keys deep below Software\Deep, a value at the bottom.
my $keys = <<'KEYS';
Quenra::RegCreateKeyEx(0x80000002, 'Software\\Deep' . ('\\a' x 500), 0, '', 0, 0xF003F, '', my $bottom, my $made)
    or die "no key\n";
Quenra::RegSetValueEx($bottom, 'Depth', 0, 1, 'bottom') or die "no value\n";
Quenra::RegCreateKeyEx(0x80000002, 'Software\\Deep', 0, '', 0, 0xF003F, '', my $deep, $made) or die "no key\n";
Quenra::RegCreateKeyEx(0x80000002, 'Software\\Copy', 0, '', 0, 0xF003F, '', my $copy, $made) or die "no key\n";
KEYS

# A tree a thousand folders deep (its deepest path some 2,000 bytes long),
# a log file at the bottom.
mkdir("$folder/deep") or die "deep: $!";
my $deep = "$folder/deep";
for (1 .. 1000) {
    $deep .= '/a';
    mkdir($deep) or die "$deep: $!";
}
open(my $log, '>', "$deep/x.log") or die "x.log: $!";
close($log);

# [ what, what the main thread does first, the call's body on the small
#   stack (its answer is printed), the answer, why it cannot run here ]
my @cases = (
    [ 'a share looked up through net', '',
        'Quenra::GetShareInfo("", "none", my $path, my $remark, my $error); $error',
        qr/^NetShareGetInfo\(\): .*\(2310\)$/, $has_net ? '' : 'the net program does not run here' ],
    [ "an event's text from its message file", $source,
        q{my ($left, %records, @status); Quenra::FindEventRecordsEx2('Application', -1, $left, '', '', 0, \%records, \@status);}
            . q{ $records{'Application 1'}{message}},
        qr/^Saw one\s*$/, '' ],
    [ 'a database file copied', '',
        q{my ($from, $to, $error) = ("$ARGV[0]/tester.msg", "$ARGV[0]/copy.db");}
            . q{ Quenra::ODBCCopyDatabase($from, $to, 1, $error) && -s $to == -s $from ? 'copied' : "not copied: $error"},
        qr/^copied$/, '' ],
    [ 'the files of a deep tree listed', '',
        q{Quenra::BuildFileList("$ARGV[0]/deep", 1, [ '.log' ], \my @found); join(',', map { s{^\Q$ARGV[0]\E/deep}{}r } @found)},
        qr{^(?:/a){1000}/x\.log$}, '' ],
    [ 'a deep key saved and restored', $keys,
        q{my ($end, $type, $value);}
            . q{ Quenra::RegSaveKey($deep, "$ARGV[0]/hive") && Quenra::RegRestoreKey($copy, "$ARGV[0]/hive")}
            . q{ && Quenra::RegOpenKey($copy, 'a' . ('\\a' x 499), $end)}
            . q{ && Quenra::RegQueryValueEx($end, 'Depth', 0, $type, $value) ? $value : 'not copied'},
        qr/^bottom$/, '' ],
);

my $include = '-I' . module_folder();
for my $case (@cases) {
    my ($what, $prelude, $body, $answer, $skip) = @$case;
    SKIP: {
        skip($skip, 2) if $skip;
        my ($script, $file) = tempfile('quenra-stacks-XXXXXX', DIR => $folder, SUFFIX => '.pl');
        print $script "use threads (stack_size => 65536);\nuse Quenra;\n$prelude",
            "my \$answer = threads->create(sub { $body })->join();\nprint STDERR \$answer;\n";
        close($script);
        my $printed = `$^X $include $file $folder 2>&1 >/dev/null`;
        is($?, 0, "$what: the script ends cleanly");
        like($printed, $answer, "$what: its answer");
    }
}

done_testing();
