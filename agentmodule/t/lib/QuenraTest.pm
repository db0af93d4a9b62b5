# What the Perl tests share: the module folder the tests run against, copies
# of it without libraries, a private registry, a private slapd and locales
# the machine need not have.
package QuenraTest;
use strict;
use warnings;
use Exporter qw(import);
use File::Temp qw(tempdir);
use IPC::Open2;
use MIME::Base64 qw(encode_base64);
use Test::More;

our @EXPORT_OK = qw(module_folder tree_without private_registry start_slapd replace_ldap_values make_locale
    run_in_locale skip_growth_under_sanitizer name_forms capability_after_without);

# The folder in @INC that holds Quenra.pm and its libraries.
sub module_folder {
    my ($folder) = grep { -f "$_/Quenra.pm" } @INC;
    return $folder;
}

# A copy of the module tree without the named libraries (QUENRA_LDAP gives
# auto/Quenra/libQUENRA_LDAP.so), removed when the test ends.
sub tree_without {
    my @libraries = @_;
    my $module = module_folder();
    my $tree = tempdir(CLEANUP => 1);
    system('cp', '-a', "$module/Quenra.pm", "$module/auto", $tree) == 0 or die "copy: $?";
    unlink(map { "$tree/auto/Quenra/lib$_.so" } @libraries) == @libraries or die "unlink: $!";
    return $tree;
}

# One name in the forms a script may hold it: "é" as its ANSI byte, the same
# upgraded, and an emoji; each as [ given as, name, the name in UTF-8 ].
sub name_forms {
    my $upgraded = "caf\xE9";
    utf8::upgrade($upgraded);
    return ([ 'an ANSI byte', "caf\xE9", "caf\xC3\xA9" ], [ 'upgraded', $upgraded, "caf\xC3\xA9" ],
        [ 'an emoji', "smile\x{1F600}", "smile\xF0\x9F\x98\x80" ]);
}

# Skips a SKIP block's `$count` growth checks when this Perl runs the
# module built with the address sanitizer (its wrapper loads
# TarnwellSanitizedPerl): the process then grows under the sanitizer's
# runtime with each die that unwinds the module's frames, quarantine or not,
# and the plain build's run holds the bound.
sub skip_growth_under_sanitizer {
    my ($count) = @_;
    skip('the address sanitizer keeps memory for each die', $count) if exists $INC{'TarnwellSanitizedPerl.pm'};
}

# Points the registry at a private folder whose machine hive exists; its path,
# removed when the test ends. Call it in a BEGIN block before `use Quenra`.
sub private_registry {
    my $folder = tempdir(CLEANUP => 1);
    $ENV{TARNWELL_REGISTRY_MACHINE} = "$folder/machine";
    $ENV{TARNWELL_REGISTRY_USER} = "$folder/user";
    mkdir("$folder/machine", 0700) or die "machine: $!";
    return $folder;
}

# Makes the locale ("tr_TR.UTF-8") with localedef in a private folder
# removed when the test ends; the folder, or undef when localedef is not
# installed. Dies when localedef cannot make it.
sub make_locale {
    my ($name) = @_;
    my ($source, $charmap) = split /\./, $name, 2;
    my ($localedef) = grep { -x "$_/localedef" } split(/:/, $ENV{PATH} // '/usr/bin:/bin');
    return undef unless $localedef;
    my $folder = tempdir(CLEANUP => 1);
    my $log = `"$localedef/localedef" -i $source -f $charmap "$folder/$name" 2>&1`;
    $? == 0 or die "localedef could not make $name: $log";
    return $folder;
}

# Runs the Perl code with the arguments in a perl of its own that loads the
# module and starts in the locale `name` out of `folder`, as perl started
# with that environment does; what it prints.
sub run_in_locale {
    my ($folder, $name, $code, @arguments) = @_;
    local $ENV{LOCPATH} = $folder;
    local $ENV{LC_ALL} = $name;
    open(my $child, '-|', $^X, '-I', module_folder(), '-MQuenra', '-e', $code, @arguments) or die "perl: $!";
    local $/;
    my $output = <$child>;
    close($child) or die "perl in $name ended with $?";
    return $output;
}

# The calling thread's capabilities through capget and capset (x86_64
# numbers); syscall hands the kernel the buffers of variables.
use constant { SYS_capget => 125, SYS_capset => 126, CAP_VERSION_3 => 0x20080522 };
sub capabilities {
    my ($header, $data) = (pack('LL', CAP_VERSION_3, 0), "\0" x 24);
    syscall(SYS_capget, $header, $data) == 0 or die "capget: $!";
    return unpack('L6', $data);
}
sub set_capabilities {
    my ($header, $data) = (pack('LL', CAP_VERSION_3, 0), pack('L6', @_));
    syscall(SYS_capset, $header, $data) == 0 or die "capset: $!";
}

# Runs the code with the capability numbered `capability` (below 32) taken
# out of the effective set, as a script that lowered it runs; whether the
# capability is effective after the code (1 or 0). The capabilities are put
# back as they were afterwards, also when the code dies, whose error then
# goes on.
sub capability_after_without {
    my ($capability, $code) = @_;
    my @held = capabilities();
    my @without = @held;
    $without[0] &= ~(1 << $capability);
    set_capabilities(@without);
    my $ran = eval { $code->(); 1 };
    my $error = $@;
    my $after = ((capabilities())[0] >> $capability) & 1;
    set_capabilities(@held);
    die $error unless $ran;
    return $after;
}

my $slapd;
my $slapd_input;

# Starts SlapdForTests with the arguments and points LDAPURI and
# LDAPTLS_CACERT at it; the addresses it prints by name (ldap, ldapi, cacert).
# Skips the whole test when there is no such program or it cannot start; the
# server stops when the test ends.
sub start_slapd {
    my @arguments = @_;
    my $program = $ENV{TW_SLAPD_FOR_TESTS} or plan skip_all => 'TW_SLAPD_FOR_TESTS names no slapd program';
    $slapd = open2(my $from, $slapd_input, $program, @arguments) or die "slapd: $!";
    my %uri;
    while (my $line = <$from>) {
        chomp $line;
        my ($key, $value) = split /=/, $line, 2;
        $uri{$key} = $value;
        last if $key eq 'cacert' || $key eq 'error';
    }
    plan skip_all => "slapd cannot start: $uri{error}" if $uri{error};
    $ENV{LDAPURI} = $uri{ldapi};
    $ENV{LDAPTLS_CACERT} = $uri{cacert};
    return %uri;
}

# Replaces attributes of the entry `dn` of the slapd start_slapd started, as
# its administrator: each name with its values, any bytes (written base64).
# True when the change was stored.
sub replace_ldap_values {
    my ($dn, %values) = @_;
    open(my $modify, '|-', '/usr/bin/ldapmodify', '-Q', '-Y', 'EXTERNAL', '-H', $ENV{LDAPURI})
        or die "ldapmodify: $!";
    print $modify "dn: $dn\nchangetype: modify\n";
    for my $name (sort keys %values) {
        print $modify "replace: $name\n", (map { "${name}:: " . encode_base64($_, '') . "\n" } @{ $values{$name} }),
            "-\n";
    }
    return close($modify);
}

END {
    local $?;
    if ($slapd) {
        close($slapd_input);
        waitpid($slapd, 0);
    }
}

1;
