# The terminal-server functions: no user configuration, no disconnect, and
# the sessions of logind where a system bus answers.
use strict;
use warnings;
use Test::More;
use Quenra;

my $error = '';
ok(!Quenra::WTSCheckSupport($error), 'no user configuration');
like($error, qr/^Loading WTSQueryUserConfig: .*\(127\)$/, 'the first missing entry point');
my $buffer = 'old';
ok(!Quenra::WTSQueryUserConfig('', 'root', 'UserConfigInitialProgram', $buffer, $error), 'query fails');
is("$buffer$error", '', 'with empty outputs');
ok(!Quenra::WTSSetUserConfig('', 'root', 'UserConfigInitialProgram', 'x', $error), 'set fails');
is($error, '', 'with an empty error');
is(Quenra::WTSDisconnectSession('1', $error), 0, 'no disconnect');
like($error, qr/^WTSDisconnectSession: .*\(50\)$/, 'not supported');

my %sessions = (stale => {});
my $listed = Quenra::GetAllTerminalServerSessions(\%sessions, $error);
if ($listed) {
    is($error, '', 'listed without error');
    ok(!grep({ !/^\d+$/ } keys %sessions), 'numeric session ids only');
} else {
    like($error, qr/^WTSEnumerateSessionsA: .*\(1062\)$/, 'logind is not reachable here');
    is_deeply(\%sessions, {}, 'the hash is emptied');
}
is(Quenra::WTSLogoffSession('4000000000', $error), 0, 'no such session to log off');
like($error, qr/^WTSLogoffSession: /, 'with its text');
is(Quenra::WTSSendMessage('4000000000', 'Title', 'Text', 'warning', $error), 0, 'no such session to write to');
like($error, qr/^WTSSendMessage: /, 'with its text');

done_testing();
