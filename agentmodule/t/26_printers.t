# Printers and jobs of a private CUPS scheduler on loopback, reached as the
# local scheduler (CUPS_SERVER) and by host:port; skipped without cupsd.
use strict;
use warnings;
use File::Temp qw(tempdir);
use IO::Socket::INET;
use Test::More;

my $cupsd = '/usr/sbin/cupsd';
plan skip_all => 'cupsd is not installed' unless -x $cupsd;

my $root = tempdir(CLEANUP => 1);
chmod 0755, $root;
mkdir "$root/$_" for qw(spool cache state tmp log);
my $probe = IO::Socket::INET->new(Listen => 1, LocalAddr => '127.0.0.1', LocalPort => 0) or die "port: $!";
my $port = $probe->sockport;
close $probe;
sub write_file { my ($name, $text) = @_; open(my $f, '>', "$root/$name") or die "$name: $!"; print $f $text; close $f }
write_file('cupsd.conf', "Listen 127.0.0.1:$port\nLogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
    . "<Location />\n Order allow,deny\n Allow all\n</Location>\n<Policy default>\n <Limit All>\n  Order deny,allow\n"
    . " </Limit>\n</Policy>\n");
write_file('cups-files.conf', join('', map { "$_\n" } "ServerRoot $root", "RequestRoot $root/spool",
    "CacheDir $root/cache", "StateDir $root/state", "TempDir $root/tmp", "ErrorLog $root/log/error_log",
    "AccessLog $root/log/access_log", "PageLog $root/log/page_log", 'FileDevice Yes', 'User nobody',
    'Group nogroup', 'SystemGroup root'));
my $pid = fork() // die "fork: $!";
if ($pid == 0) {
    setpgrp(0, 0);
    open(STDOUT, '>', "$root/log/output");
    open(STDERR, '>&', \*STDOUT);
    exec($cupsd, '-f', '-c', "$root/cupsd.conf", '-s', "$root/cups-files.conf") or exit 127;
}
my $up = 0;
for (1 .. 100) {
    if (IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port)) { $up = 1; last }
    last if waitpid($pid, 1) > 0;
    select(undef, undef, undef, 0.1);
}
END { if ($pid) { kill 'TERM', $pid; waitpid($pid, 0) } }
plan skip_all => 'cupsd did not start' unless $up;

# A queue printing to /dev/null, added over IPP (CUPS-Add-Modify-Printer)
# with a small raw request: the module cannot add queues.
sub ipp_add_printer {
    my ($name) = @_;
    my $uri = "ipp://localhost/printers/$name";
    my $attr = sub { my ($tag, $n, $v) = @_; pack('C n/a* n/a*', $tag, $n, $v) };
    my $body = pack('C C n N', 2, 0, 0x4003, 1) . pack('C', 1)
        . $attr->(0x47, 'attributes-charset', 'utf-8') . $attr->(0x48, 'attributes-natural-language', 'en')
        . $attr->(0x45, 'printer-uri', $uri) . pack('C', 4)
        . $attr->(0x45, 'device-uri', 'file:///dev/null') . $attr->(0x41, 'printer-info', "Queue $name")
        . $attr->(0x22, 'printer-is-accepting-jobs', "\x01") . $attr->(0x23, 'printer-state', pack('N', 3))
        . pack('C', 3);
    my $socket = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port) or die "connect: $!";
    print $socket "POST /admin/ HTTP/1.1\r\nHost: localhost:$port\r\nContent-Type: application/ipp\r\n"
        . "Content-Length: " . length($body) . "\r\nConnection: close\r\n\r\n" . $body;
    local $/;
    my $reply = <$socket>;
    return $reply =~ m{^HTTP/1\.1 200} ? 1 : 0;
}
ok(ipp_add_printer('alpha'), 'queue alpha');
ok(ipp_add_printer('beta'), 'queue beta');

$ENV{CUPS_SERVER} = "127.0.0.1:$port";
require Quenra;

my %printers;
is(Quenra::GetAllPrinters(\%printers), 2, 'two queues of the local scheduler');
my ($alpha) = grep { $_->{printer_name} eq 'alpha' } values %printers;
is($alpha->{comment}, 'Queue alpha', 'its comment');
is($alpha->{status}, 'Ready/Idle', 'idle');
is($alpha->{server_name}, '', 'local');
is(Quenra::GetAllPrintersEx(\%printers, "127.0.0.1:$port"), 2, 'the same by host:port');
is($printers{0}{server_name}, "127.0.0.1:$port", 'named by it');
is(Quenra::GetAllPrintersEx(\%printers, '127.0.0.1:1'), 0, 'a server that does not answer');
is_deeply(\%printers, {}, 'an empty hash');

# The print calls leave SIGPIPE as the script had it: a program the script
# starts afterwards does not inherit it ignored.
my ($ignored) = `cat /proc/self/status` =~ /^SigIgn:\s*([0-9a-f]+)/m;
is(hex($ignored) & (1 << 12), 0, 'a program started after the print calls has SIGPIPE at its default');

my $error = 'old';
ok(Quenra::SetPrinterStatus('alpha', 'pause', $error), 'paused');
is($error, '', 'no error');
Quenra::GetAllPrinters(\%printers);
($alpha) = grep { $_->{printer_name} eq 'alpha' } values %printers;
is($alpha->{status}, 'Paused', 'the status word');
my %jobs;
is(Quenra::GetAllPrinterJobs(\%jobs), 0, 'no jobs');
ok(!Quenra::SetJob('alpha', '12345', 'cancel'), 'no such job');
ok(Quenra::SetPrinterStatus('alpha', 'Resume', $error), 'resumed');
ok(!Quenra::SetPrinterStatus('alpha', 'stop', $error), 'an unknown word');
is($error, 'Unknown option: stop', 'is named');
ok(!Quenra::SetPrinterStatus('nothing', 'purge', $error), 'an unknown queue');
like($error, qr/^OpenPrinter\(\): /, 'fails opening it');
ok(Quenra::SetPrinterStatus('beta', 'delete', $error), 'deleted');
is(Quenra::GetAllPrinters(\%printers), 1, 'one queue left');

done_testing();
