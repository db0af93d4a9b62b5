# Blowfish and MD5 through QUENRA_Secure, and a module tree without the
# library.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(tree_without);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $output = 'old';
ok(Quenra::EncryptMD5('abc', $output), 'EncryptMD5 is true');
is($output, '2075-0C00-1201-63C1-43D0-0031-C9F5-E995', 'salted digest of the bytes');
Quenra::EncryptMD5('abc', my $again);
is($again, $output, 'the same digest every time');

for my $case ([0, 16], [7, 16], [8, 32], [2039, 4080], [5000, 10016]) {
    my ($length, $digits) = @$case;
    my $plain = 'x' x $length;
    ok(Quenra::EncryptBlowfish('key', $plain, my $cipher), "EncryptBlowfish of $length bytes is true");
    is(length($cipher), $digits, "$length bytes give $digits digits");
    like($cipher, qr/^[0-9A-F]*$/, 'upper-case hexadecimal');
    ok(Quenra::DecryptBlowfish('key', $cipher, my $back), 'DecryptBlowfish is true');
    is($back, $plain, "$length bytes come back");
}

Quenra::EncryptBlowfish('secret key text', 'hello', my $known);
is($known, 'D6CD57635865D955', 'the cipher text openssl enc gives');
ok(Quenra::DecryptBlowfish('secret key text', lc $known, my $plain), 'lower-case digits');
is($plain, 'hello', 'lower-case digits decrypt');
ok(Quenra::DecryptBlowfish('wrong key', $known, my $garbage), 'a wrong key is still true');
ok(Quenra::DecryptBlowfish('key', 'not hexadecimal', $garbage), 'no hexadecimal is still true');
# A key or text with a NUL byte: the library would read it only up to the
# NUL, and give the digest or cipher text of another text, or lose the rest.
for my $case (
    [ 'EncryptMD5 of a text', sub { Quenra::EncryptMD5("abc\0x", $_[0]) } ],
    [ 'EncryptBlowfish of a text', sub { Quenra::EncryptBlowfish('key', "hello\0world", $_[0]) } ],
    [ 'EncryptBlowfish with a key', sub { Quenra::EncryptBlowfish("secret key text\0x", 'hello', $_[0]) } ],
    [ 'DecryptBlowfish with a key', sub { Quenra::DecryptBlowfish("secret key text\0x", $known, $_[0]) } ],
    [ 'DecryptBlowfish of a text', sub { Quenra::DecryptBlowfish('secret key text', "$known\0" . $known, $_[0]) } ],
) {
    my ($name, $call) = @$case;
    my $answer = 'old';
    ok(!$call->($answer), "$name with a NUL byte is false");
    is($answer, '', 'and leaves the output empty');
}

# The digest and the cipher are over a text's bytes: "é" held as its byte and
# the same text held upgraded are one text to Perl, and give one digest and
# one cipher text, which decrypts to the text given.
my $byte = "caf\xE9";
my $upgraded = $byte;
utf8::upgrade($upgraded);
my %secured;
for my $case ([ 'its byte', $byte ], [ 'upgraded', $upgraded ]) {
    my ($form, $text) = @$case;
    Quenra::EncryptMD5($text, $secured{$form}{digest});
    Quenra::EncryptBlowfish("k\xE9y", $text, $secured{$form}{cipher});
    Quenra::DecryptBlowfish("k\xE9y", $secured{$form}{cipher}, my $back);
    is($back, $byte, "\"\xE9\" as $form comes back from the cipher as given");
}
is($secured{upgraded}{digest}, $secured{'its byte'}{digest}, 'the digest of an upgraded text is that of its bytes');
is($secured{upgraded}{cipher}, $secured{'its byte'}{cipher}, 'and so is its cipher text');
my $upgraded_key = "k\xE9y";
utf8::upgrade($upgraded_key);
Quenra::EncryptBlowfish($upgraded_key, $byte, my $under_upgraded_key);
is($under_upgraded_key, $secured{'its byte'}{cipher}, 'an upgraded key enciphers as its bytes');

no_leaks_ok {
    Quenra::EncryptBlowfish('key', 'text', my $cipher);
    Quenra::DecryptBlowfish('key', $cipher, my $back);
    Quenra::EncryptMD5('text', my $digest);
} 'no leaks';

# A copy of the module tree without the library: false and empty outputs.
my $tree = tree_without('QUENRA_Secure');
my $script = 'use Quenra; my $o = "old"; print Quenra::EncryptMD5("a", $o) ? 1 : 0, "[$o]";'
    . ' print Quenra::EncryptBlowfish("k", "a", $o) ? 1 : 0, "[$o]";';
local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
my $answer = `$^X -I$tree -e '$script'`;
is($answer, '0[]0[]', 'without the library: false and empty outputs');

done_testing();
