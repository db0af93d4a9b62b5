# The users with a session in this computer's login records.
use strict;
use warnings;
use Test::More;
use Quenra;

my %local = (stale => {});
my %session = (stale => {});
my $error = 'old';
ok(Quenra::LoggedOnUsers(\%local, \%session, $error), 'true');
is($error, '', 'no error');
is_deeply(\%session, {}, 'no network sessions');
ok(!exists $local{stale}, 'the hash is emptied');
my @keys = sort { $a <=> $b } keys %local;
is_deeply(\@keys, [ 0 .. $#keys ], 'records under running numbers');
for my $key (@keys) {
    is_deeply([ sort keys %{ $local{$key} } ], [ qw(domain server username) ], "record $key");
    ok(defined getpwnam($local{$key}{username}), "$local{$key}{username} is an account");
}

done_testing();
