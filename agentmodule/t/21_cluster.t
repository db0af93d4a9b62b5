# No cluster answers on this computer: the functions take the failure paths.
use strict;
use warnings;
use Test::More;
use Quenra;

my $name = 'unchanged';
ok(!Quenra::GetClusterName($name), 'no cluster name');
is($name, 'unchanged', 'the argument is left as it was');

my %resources = (old => { resourceName => 'x' });
my $error = '';
ok(!Quenra::GetClusterResources('', [], \%resources, $error), 'no local cluster');
is($error, 'OpenCluster failed.', 'the open step fails');
is_deeply(\%resources, {}, 'the hash is emptied');
ok(!Quenra::GetClusterResources('OTHER', [ 'IP Address' ], \%resources, $error), 'nor a named one');
is($error, 'OpenCluster failed.', 'with the same text');

done_testing();
