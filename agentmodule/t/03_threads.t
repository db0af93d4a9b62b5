# The module lock across threads: a call that dies releases it, so other
# threads' calls proceed; calls from many threads all complete.
use strict;
use warnings;
use Config;
use File::Temp qw(tempfile);
use Test::More;

plan skip_all => 'this perl has no threads' unless $Config{useithreads};
require threads;
use Quenra;

# Test::More writes through its own copy of standard output; the module's
# lines go to a file.
my (undef, $file) = tempfile('quenra-threads-XXXXXX', TMPDIR => 1, UNLINK => 1);
open(STDOUT, '>', $file) or die "$file: $!";

my $dying = threads->create(sub { eval { Quenra::Hello(1) }; return $@ });
like($dying->join(), qr/^Usage: Quenra::Hello\(\)/, 'the call in one thread dies');
my $next = threads->create(sub { Quenra::Hello(); return 'done' });
is($next->join(), 'done', "another thread's call proceeds");

my @workers = map {
    threads->create(sub {
        my $calls = 0;
        for (1 .. 200) {
            eval { Quenra::DeleteShare(1) };
            Quenra::Hello();
            ++$calls;
        }
        return $calls;
    });
} 1 .. 8;
my $total = 0;
$total += $_->join() for @workers;
is($total, 1600, 'eight threads complete their calls');
close STDOUT;
is(-s $file, 1601 * length("Hello, world!\n"), 'every call wrote its line');

done_testing();
