# A call that runs out of memory dies with "Out of memory", which the script
# can catch, and the module takes calls after it. One fresh perl whose
# address space prlimit caps once it holds a large input: the module's copy
# of the input no longer fits.
use strict;
use warnings;
use File::Temp;
use Test::More;

plan skip_all => 'the address sanitizer ends the process where an allocation fails'
    if exists $INC{'TarnwellSanitizedPerl.pm'};
my ($prlimit) = grep { -x } map { "$_/prlimit" } split(/:/, $ENV{PATH} // '');
plan skip_all => 'prlimit is not installed' unless $prlimit;

my $include = join(' ', map { "-I$_" } grep { !ref } @INC);
my $script = <<'SCRIPT';
use strict;
use warnings;
use Quenra;
my ($prlimit) = @ARGV;
my $input = 'a' x (64 << 20);
open(my $status, '<', '/proc/self/status') or die "status: $!";
my ($mapped) = map { /^VmSize:\s*(\d+)/ ? $1 * 1024 : () } <$status>;
close($status);
system($prlimit, "--pid=$$", '--as=' . ($mapped + (16 << 20))) == 0 or die "prlimit: $?";
my $output;
my $returned = eval { Quenra::ExpandEnvironmentStrings($input, $output); 1 };
print $returned ? "returned\n" : "died: $@";
print 'then ', Quenra::ExpandEnvironmentStrings('x', $output), " $output\n";
SCRIPT

my $file = File::Temp->new(SUFFIX => '.pl');
print {$file} $script;
close($file);
my $result = `$^X $include $file $prlimit 2>&1`;
is($?, 0, 'perl ends by itself');
like($result, qr/^died: Out of memory at \S+ line \d+\.\nthen 2 x\n\z/, 'the call dies, the next one runs')
    or diag($result);

done_testing();
