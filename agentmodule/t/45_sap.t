# SAPCall through the SAP library of this build, which reaches no SAP
# system, and through a module tree without it.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(tree_without);
use Test::More;
use Test::LeakTrace;
use Quenra;

my (@output, @errors, $error) = ();
@output = @errors = ('old');
is(Quenra::SAPCall('Help', [], [], \@output, \@errors, $error), 1, 'Help');
is(scalar(@output), 14, 'one line per function');
is_deeply(\@errors, [], 'nothing collected');

is(Quenra::SAPCall('sapmemorytest', [], [], \@output, \@errors, $error), 1, 'the memory test, named in lower case');
is_deeply(\@errors, ['Tested 1000 + 500 elements 2 times'], 'its information line');

my $none = 'No SAP system can be reached: this build has no SAP RFC library.';
is(Quenra::SAPCall('Logon', ['ASHOST', 'USER'], ['host', 'me'], \@output, \@errors, $error), 0, 'no logon');
is($error, $none, 'the reason');
is_deeply(\@errors, [$none], 'also among the errors');
is(Quenra::SAPCall('CreateUser', ['USERNAME'], ['someone'], \@output, \@errors, $error), 0, 'no user created');
is_deeply(\@output, [], 'no result lines');

is(Quenra::SAPCall('Logon', ['a', 'b'], ['1', '2', '3'], \@output, \@errors, $error), 0, 'unequal lists');
is($error, 'Must have same number of fields and values.', 'their text');
is(Quenra::SAPCall('Frobnicate', [], [], \@output, \@errors, $error), 0, 'an unknown function');
is($error, 'Function: Frobnicate not supported by Velmor.dll.', 'its text');

no_leaks_ok { Quenra::SAPCall('Help', [], [], my $o = [], my $e = [], my $x) } 'no leaks';

my $tree = tree_without('QUENRA_SAP');
local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', 'my (@o, @e, $x); print Quenra::SAPCall("Help", [], [], \@o, \@e, $x), "[$x]"')
    or die "perl: $!";
like(do { local $/; <$without> }, qr/^0\[LoadLibrary\(QUENRA_SAP\.dll\): /, 'without the library');
close($without);

done_testing();
