# The users with a session in this computer's login records. The SMB server
# is pointed at a configuration that does not exist, so its sessions cannot
# be read and none are listed, without an error.
use strict;
use warnings;
use Test::More;
use Quenra;

$ENV{TARNWELL_SAMBA_CONFIG} = '/nonexistent/smb.conf';

my %local = (stale => {});
my %session = (stale => {});
my $error = 'old';
ok(Quenra::LoggedOnUsers(\%local, \%session, $error), 'true');
is($error, '', 'no error');
is_deeply(\%session, {}, 'no network sessions without a readable server');
ok(!exists $local{stale}, 'the hash is emptied');
my @keys = sort { $a <=> $b } keys %local;
is_deeply(\@keys, [ 0 .. $#keys ], 'records under running numbers');
for my $key (@keys) {
    is_deeply([ sort keys %{ $local{$key} } ], [ qw(domain server username) ], "record $key");
    ok(defined getpwnam($local{$key}{username}), "$local{$key}{username} is an account");
}

done_testing();
