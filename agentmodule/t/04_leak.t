# No call leaks Perl values, neither when it returns nor when it dies.
use strict;
use warnings;
use Test::More;
use Test::LeakTrace;
use Quenra;

open(STDOUT, '>', '/dev/null') or die "/dev/null: $!";

no_leaks_ok { Quenra::Hello() } 'Hello';
no_leaks_ok { eval { Quenra::Hello(1) } } 'a usage death';
no_leaks_ok { eval { Quenra::GetDriveInfo(1, 2, 3, 4, 5) } } 'an unavailable name';

# Result arrays that do not take the values over themselves: a tied array's
# PUSH copies each value, a read-only array refuses the first one. Each call
# fills an array of its own, gone with its values when the call is done.
package Pushed {
    require Tie::Array;
    our @ISA = ('Tie::StdArray');
}
package main;
for my $case (
    [ 'texts into a tied array', sub { tie my @tied, 'Pushed'; Quenra::AllUserRights(\@tied, [], [], []) } ],
    [ 'integers appended to a tied array', sub { tie my @tied, 'Pushed'; Quenra::AllLogicalDrives([], [], \@tied, []) } ],
    [ 'texts appended to a read-only array',
        sub { my @read_only; Internals::SvREADONLY(@read_only, 1); eval { Quenra::AllLogicalDrives(\@read_only, [], [], []) } } ]) {
    my ($name, $call) = @$case;
    no_leaks_ok { $call->() } $name;
}
tie my @tied, 'Pushed';
Quenra::AllUserRights(\@tied, [], [], []);
Quenra::AllUserRights(\my @plain, [], [], []);
ok(@plain > 0, 'the rights listed');
is_deeply([@tied], \@plain, 'the tied array holds what a plain one does');

done_testing();
