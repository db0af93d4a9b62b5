# Hello writes its line through Perl's standard output: on a pipe the
# module's lines and the script's own keep their order.
use strict;
use warnings;
use Test::More;

my $include = join(' ', map { "-I$_" } grep { !ref } @INC);
my $piped = `$^X $include -MQuenra -e 'print "before\\n"; my \@r = Quenra::Hello(); print scalar(\@r), "\\n"; Quenra::Hello(); print "after\\n"'`;
is($piped, "before\nHello, world!\n0\nHello, world!\nafter\n", 'Hello keeps its place and returns an empty list');

my $died = `$^X $include -MQuenra -e 'eval { Quenra::Hello(1) }; print \$@; Quenra::Hello()'`;
like($died, qr/^Usage: Quenra::Hello\(\) at -e line 1\.\nHello, world!\n\z/, 'after a usage death the module still answers');

done_testing();
