# Mail to an SMTP listener of the test, pages from a private web server, the
# open files, and a module tree without the support libraries.
use strict;
use warnings;
use File::Temp qw(tempdir);
use IO::Socket::INET;
use POSIX qw(WNOHANG);
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(tree_without);
use Test::More;
use Test::LeakTrace;
use Quenra;


# An SMTP server for one mail in a child process; the child writes what it
# received to a file and ends. Answers its process and port.
my $folder = tempdir(CLEANUP => 1);
sub smtp_server {
    my ($file) = @_;
    my $listener = IO::Socket::INET->new(Listen => 1, LocalAddr => '127.0.0.1', LocalPort => 0, ReuseAddr => 1)
        or die "listen: $!";
    my $smtp = fork() // die "fork: $!";
    if ($smtp == 0) {
        my $client = $listener->accept() or POSIX::_exit(1);
        open(my $log, '>', $file) or POSIX::_exit(1);
        print $client "220 test\r\n";
        while (my $line = <$client>) {
            print $log $line;
            if ($line =~ /^DATA/) {
                print $client "354 go on\r\n";
                while (my $data = <$client>) {
                    last if $data eq ".\r\n";
                    print $log $data;
                }
                print $client "250 queued\r\n";
            } elsif ($line =~ /^QUIT/) {
                print $client "221 bye\r\n";
                last;
            } else {
                print $client "250 OK\r\n";
            }
        }
        close($log);
        POSIX::_exit(0);
    }
    my $port = $listener->sockport;
    close($listener);
    return ($smtp, $port);
}
my ($smtp, $port) = smtp_server("$folder/mail");
my @errors = ('old');
ok(Quenra::SMTPSendMail('Report', 'agent@example.com', "127.0.0.1:$port", ['a@example.com', 'b@example.com'], [],
    ['c@example.com'], ['line 1', 'line 2'], \@errors), 'the mail is sent');
is_deeply(\@errors, [], 'no errors');
waitpid($smtp, 0);
open(my $mail, '<', "$folder/mail") or die "mail: $!";
my $received = do { local $/; <$mail> };
like($received, qr/RCPT TO:<a\@example\.com>.*RCPT TO:<b\@example\.com>.*RCPT TO:<c\@example\.com>/s, 'every recipient');
like($received, qr/Subject: Report\r\n/, 'the subject');
like($received, qr/\r\n\r\nline 1\r\nline 2\r\n/, 'the body lines');
# A mail's texts reach it in UTF-8, the mail's character set, whether the
# script holds "é" as its ANSI byte or upgraded: the subject as an encoded
# word, the body quoted-printable.
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
my ($accented, $accentedPort) = smtp_server("$folder/accented mail");
ok(Quenra::SMTPSendMail("caf\xE9", 'agent@example.com', "127.0.0.1:$accentedPort", ['a@example.com'], [],
    [], [ "caf\xE9", $upgraded, "smile\x{1F600}" ], \@errors), 'a mail with accented texts is sent');
waitpid($accented, 0);
open(my $accented_mail, '<', "$folder/accented mail") or die "mail: $!";
my $accented_text = do { local $/; <$accented_mail> };
like($accented_text, qr/Subject: =\?UTF-8\?B\?Y2Fmw6k=\?=\r\n/, 'the subject in UTF-8');
like($accented_text, qr/\r\n\r\ncaf=C3=A9\r\ncaf=C3=A9\r\nsmile=F0=9F=98=80\r\n/, 'each body line in UTF-8');
ok(!Quenra::SMTPSendMail('Report', 'agent@example.com', '127.0.0.1:1', ['a@example.com'], [], [], [], \@errors),
    'no server');
is(scalar(@errors), 1, 'one reason');
# A text with a NUL byte: the library would read it only up to the NUL, and
# the recipients after it would get no mail. No mail goes out.
my ($unused, $unusedPort) = smtp_server("$folder/no mail");
ok(!Quenra::SMTPSendMail('Report', 'agent@example.com', "127.0.0.1:$unusedPort", ["a\@example.com\0x", 'b@example.com'],
    [], [], ['line'], \@errors), 'a recipient with a NUL byte');
is_deeply(\@errors, ['NUL bytes are not allowed in the recipients'], 'its reason');
kill('TERM', $unused);
waitpid($unused, 0);
ok(!-e "$folder/no mail", 'no mail went out');
# A read-only array for the errors is refused before the mail goes out.
my ($refused, $refusedPort) = smtp_server("$folder/refused mail");
my @read_only;
Internals::SvREADONLY(@read_only, 1);
ok(!eval {
    Quenra::SMTPSendMail('Report', 'agent@example.com', "127.0.0.1:$refusedPort", ['a@example.com'], [], [], ['line'],
        \@read_only);
    1
}, 'a read-only errors array');
like($@, qr/^Modification of a read-only value attempted/, "with Perl's read-only error");
kill('TERM', $refused);
waitpid($refused, 0);
ok(!-e "$folder/refused mail", 'no mail went out');
for my $case (
    [ "the sender's address", 'Report', "agent\@example.com\0x", '127.0.0.1:1', ['a'], [], [], [] ],
    [ 'the subject', "Report\0x", 'agent@example.com', '127.0.0.1:1', ['a'], [], [], [] ],
    [ 'the host', 'Report', 'agent@example.com', "127.0.0.1:1\0x", ['a'], [], [], [] ],
    [ 'the copies', 'Report', 'agent@example.com', '127.0.0.1:1', ['a'], ["b\0x", 'c'], [], [] ],
    [ 'the blind copies', 'Report', 'agent@example.com', '127.0.0.1:1', ['a'], [], ["b\0x", 'c'], [] ],
    [ 'the body', 'Report', 'agent@example.com', '127.0.0.1:1', ['a'], [], [], ["line 1\0x", 'line 2'] ],
) {
    my ($what, @mail) = @$case;
    ok(!Quenra::SMTPSendMail(@mail, \@errors), "a NUL byte in $what");
    is_deeply(\@errors, ["NUL bytes are not allowed in $what"], 'its reason');
}

# Pages from /usr/bin/python3's web server.
mkdir("$folder/web") or die "web: $!";
open(my $page, '>', "$folder/web/page.txt") or die "page: $!";
print $page "one\r\ntwo\n";
close($page);
open(my $nul, '>', "$folder/web/nul.txt") or die "page: $!";
print $nul "one\0two\n\nthree\n";
close($nul);
my $probe = IO::Socket::INET->new(Listen => 1, LocalAddr => '127.0.0.1', LocalPort => 0) or die "probe: $!";
my $webPort = $probe->sockport;
close($probe);
my $web = fork() // die "fork: $!";
if ($web == 0) {
    open(STDOUT, '>', '/dev/null');
    open(STDERR, '>', '/dev/null');
    exec('/usr/bin/python3', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', "$folder/web", $webPort)
        or POSIX::_exit(127);
}
END {
    local $?;
    if ($web) {
        kill('TERM', $web);
        waitpid($web, 0);
    }
}
my $up = 0;
for (1 .. 400) {
    last if ($up = IO::Socket::INET->new(PeerAddr => "127.0.0.1:$webPort") ? 1 : 0);
    die 'web server ended' if waitpid($web, WNOHANG) == $web;
    select(undef, undef, undef, 0.05);
}
ok($up, 'the web server answers') or BAIL_OUT('no web server');
my @lines = ('kept');
my $error = 'old';
ok(Quenra::ReadURL("http://127.0.0.1:$webPort/page.txt", \@lines, $error), 'ReadURL');
ok(Quenra::ReadURL("http://127.0.0.1:$webPort/page.txt", \@lines, $error), 'again');
is_deeply(\@lines, [qw(kept one two one two)], 'pages are appended');
is($error, '', 'no error');
ok(!Quenra::ReadURL("http://127.0.0.1:$webPort/missing", \@lines, $error), 'a missing page');
is($error, 'HTTP status 404', 'its text');
# A NUL in a line of the page, the byte after each line of the library's
# list, reads as a blank: the line stays one line, the lines after it follow.
@lines = ();
ok(Quenra::ReadURL("http://127.0.0.1:$webPort/nul.txt", \@lines, $error), 'a page with a NUL');
is_deeply(\@lines, ['one two', '', 'three'], 'its lines');
# An address with a NUL byte: the library would read it only up to the NUL
# and fetch page.txt.
@lines = ('kept');
ok(!Quenra::ReadURL("http://127.0.0.1:$webPort/page.txt\0/missing", \@lines, $error), 'an address with a NUL byte');
is_deeply(\@lines, ['kept'], 'no page');
is($error, 'URL using bad/illegal format or missing URL', 'the text of a malformed address');

my $files = 'old';
ok(Quenra::AllOpenFiles($files), 'AllOpenFiles');
like($files, qr/^$$\t/m, 'this process is among them');
ok(Quenra::AllOpenModules(my $modules), 'AllOpenModules');
like($modules, qr/\tQuenra\.so$|\/Quenra\.so$/m, 'the module is mapped');
my $windows = 'old';
ok(Quenra::AllOpenWindows($windows), 'AllOpenWindows');
is($windows, '', 'no windows');

# A listing of /proc that fails part way is no listing; one of a process's
# descriptors that fails (the process ending) keeps those read before.
{
    my $sleeper = fork() // die "fork: $!";
    if ($sleeper == 0) {
        open(STDIN, '<', '/dev/null') or POSIX::_exit(127);
        exec('/usr/bin/sleep', '60') or POSIX::_exit(127);
    }
    my $ready = 0;
    for (1 .. 500) {
        last if ($ready = (readlink("/proc/$sleeper/exe") // '') =~ m{/sleep$});
        select(undef, undef, undef, 0.01);
    }
    ok($ready, 'the sleeping child runs');
    local $ENV{LD_PRELOAD} = join(' ', grep { defined && length } $ENV{TW_FAILING_READDIR_LIBRARY}, $ENV{LD_PRELOAD});
    local $ENV{PERL5LIB} = join(':', @INC);
    for my $case ([ '/proc', $sleeper, qr/^0\[\]$/ ], [ "/proc/$sleeper/fd", '1', qr/^1\[.*^$sleeper\tsleep\t\/dev\/null$/ms ]) {
        local $ENV{TW_FAILING_READDIR_FOLDER} = $case->[0];
        local $ENV{TW_FAILING_READDIR_ENTRY} = $case->[1];
        my $listed = `$^X -MQuenra -e 'my \$f = "old"; print Quenra::AllOpenFiles(\$f) ? 1 : 0, "[\$f]"' 2>&1`;
        is($?, 0, "a listing failing in $case->[0] leaves the script running");
        like($listed, $case->[2], "and answers what was read in $case->[0]");
    }
    kill('KILL', $sleeper);
    waitpid($sleeper, 0);
}

no_leaks_ok {
    my @page;
    Quenra::ReadURL("http://127.0.0.1:$webPort/page.txt", \@page, my $e);
    Quenra::AllOpenWindows(my $w);
} 'no leaks';

# Without the libraries.
my $tree = tree_without(qw(QUENRA_SMTP QUENRA_Web QUENRA_OpenFiles));
local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
my $script = 'my @e; my @p = ("kept"); my $x; my $f = "old";'
    . ' print Quenra::SMTPSendMail("s", "f", "h", ["a"], [], [], [], \@e) ? 1 : 0, "[@e]";'
    . ' print Quenra::ReadURL($ARGV[0], \@p, $x) ? 1 : 0, "[@p]", $x =~ /^Loading QUENRA_Web\.dll: / ? "loading" : $x;'
    . ' print Quenra::AllOpenFiles($f) ? 1 : 0, "[$f]";';
open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', $script, "http://127.0.0.1:$webPort/page.txt")
    or die "perl: $!";
is(do { local $/; <$without> }, '0[Cannot load library QUENRA_SMTP.dll]0[kept]loading0[]', 'without the libraries');
close($without);

done_testing();
