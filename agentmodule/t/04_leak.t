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

done_testing();
