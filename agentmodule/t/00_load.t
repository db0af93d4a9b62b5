# The version rule at load time, one fresh perl per case: the bootstrap
# compares by text, takes the bootstrap parameter before $Quenra::XS_VERSION
# before $Quenra::VERSION, and a refused version registers no name.
use strict;
use warnings;
use Test::More;

my @cases = (
    # [ name, code run before loading, load arguments, expected death or '' ]
    [ 'version as text', '$Quenra::VERSION = "0.01";', '', '' ],
    [ 'no version at all', '', '', '' ],
    [ 'numerically equal is refused', '$Quenra::VERSION = "0.010";', '',
      'Quenra object version 0.01 does not match $Quenra::VERSION 0.010' ],
    [ 'XS_VERSION before VERSION', '$Quenra::XS_VERSION = "0.01"; $Quenra::VERSION = "7";', '', '' ],
    [ 'XS_VERSION refused', '$Quenra::XS_VERSION = "1.0"; $Quenra::VERSION = "0.01";', '',
      'Quenra object version 0.01 does not match $Quenra::XS_VERSION 1.0' ],
    [ 'an undefined XS_VERSION falls through to VERSION', '{ package Quenra; our $XS_VERSION; } $Quenra::VERSION = "0.01";', '', '' ],
    [ 'an undefined XS_VERSION, then VERSION refused', '$Quenra::XS_VERSION = undef; $Quenra::VERSION = "0.02";', '',
      'Quenra object version 0.01 does not match $Quenra::VERSION 0.02' ],
    [ 'bootstrap parameter wins', '$Quenra::VERSION = "bad";', ', "0.01"', '' ],
    [ 'bootstrap parameter refused', '$Quenra::VERSION = "0.01";', ', "0.02"',
      'Quenra object version 0.01 does not match bootstrap parameter 0.02' ],
);

my $include = join(' ', map { "-I$_" } grep { !ref } @INC);
for my $case (@cases) {
    my ($name, $before, $arguments, $death) = @$case;
    my $script = qq{no warnings; $before require XSLoader; }
        . qq{my \$ok = eval { XSLoader::load("Quenra"$arguments); 1 }; }
        . q{print $ok ? "loaded" : "died: $@", "|", defined(&Quenra::Hello) ? "named" : "unnamed";};
    my $result = `$^X $include -e '$script'`;
    if ($death eq '') {
        is($result, 'loaded|named', $name);
    } else {
        like($result, qr/^died: \Q$death\E at .*\|unnamed$/s, $name);
    }
}

my $package = `$^X $include -MQuenra -e 'print \$Quenra::VERSION'`;
is($package, '0.01', 'the package file loads the module at its version');

# The loader finds the bootstrap under both of its names, and nothing else
# leaves the library.
require DynaLoader;
my ($library) = grep { -f } map { "$_/auto/Quenra/Quenra.so" } @INC;
my $handle = DynaLoader::dl_load_file($library, 0);
ok($handle, 'the library loads');
ok(DynaLoader::dl_find_symbol($handle, $_), "$_ is exported") for qw(boot_Quenra _boot_Quenra);
ok(!DynaLoader::dl_find_symbol($handle, 'boot_Quenra__Glue'), 'the generated registration is not');

done_testing();
