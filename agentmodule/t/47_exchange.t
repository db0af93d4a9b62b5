# The Exchange 2000 functions against a private slapd holding users and an
# Exchange configuration (SlapdForTests exchange, whose socket is the
# computer's directory here), a module tree without QUENRA_Exchange2000 and
# one whose QUENRA_Exchange2000 lacks Exchange2000FreeString; the Exchange 5.5
# functions without QUENRA_Exchange and on fake ones.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder tree_without start_slapd replace_ldap_values);
use Test::More;
use Test::LeakTrace;
use Quenra;

my %uri = start_slapd('exchange');

my $users = 'LDAP://CN=Users,dc=example,dc=com';
my $user = 'LDAP://CN=Test User 7,CN=Users,dc=example,dc=com';
my @fields = ('old');
my @values = ('old');
my @status = ('old');

ok(Quenra::Exchange2000Read($users, 'test', '0', '1', '0', '0', \@fields, \@values, \@status), 'a read');
is(scalar(@fields), 52, 'one user: 51 pairs and a separator');
is(scalar(@values), 52, 'as many values');
is($fields[0], 'IADs::ADsPath', 'fields in order, the old ones gone');
my %value;
@value{@fields} = @values;
is($value{'IADsUser::Description'}, 'First line Second line', 'a two-line value is one value');
is($value{'IADsUser::TelephoneNumber'}, '1,2', 'several values joined');
is($status[-1], 'Finished', 'the status ends so');

ok(Quenra::Exchange2000Action($user, 'ModifyUser', '', '0', ['IADsUser::Title'], ['Boss'], \@status), 'a change');
is_deeply(\@status, ['Setting IADsUser::Title to Boss, status = Success', 'Saving changes: Success'], 'its lines');
Quenra::Exchange2000Read($users, 'cn=test user 7', '1', '1', '0', '0', \@fields, \@values, \@status);
@value{@fields} = @values;
is($value{'IADsUser::Title'}, 'Boss', 'read back');
ok(!Quenra::Exchange2000Action($user, 'createmailbox', 'x', '0', [], [], \@status), 'no mailboxes here');
is_deeply(\@status, ['Getting mailbox storage pointer: Interface not supported.'], 'the interface is missing');
ok(!Quenra::Exchange2000Action($user, 'ModifyUser', '', '0', ['a', 'b'], ['1'], \@status), 'fewer values');
is_deeply(\@status, ['Number of fields and values not the same.'], 'said so');
# A text with a NUL byte names no object: the library would read it only up
# to the NUL, as Test User 7 or the title. A field or value holding 0x01, the
# byte between the elements of the lists the library is given, would reach it
# as two elements: the title set to the part before it, or another property
# set to the part after it.
for my $case (
    [ 'Exchange2000Action', 'a NUL byte', sub { Quenra::Exchange2000Action("$user\0,CN=Other", 'ModifyUser', '',
        '0', ['IADsUser::Title'], ['Wrong'], \@status) } ],
    [ 'Exchange2000Action', 'a NUL byte', sub { Quenra::Exchange2000Action($user, 'ModifyUser', '', '0',
        ["IADsUser::Title\0x"], ['Wrong'], \@status) } ],
    [ 'Exchange2000Action', 'a NUL byte', sub { Quenra::Exchange2000Action($user, 'ModifyUser', '', '0',
        ['IADsUser::Title'], ["Wrong\0x"], \@status) } ],
    [ 'Exchange2000Action', 'a value with 0x01', sub { Quenra::Exchange2000Action($user, 'ModifyUser', '', '0',
        ['IADsUser::Title'], ["Wrong\x01"], \@status) } ],
    [ 'Exchange2000Action', 'a field with 0x01', sub { Quenra::Exchange2000Action($user, 'ModifyUser', '', '0',
        ["IADsUser::Department\x01IADsUser::Title"], ['Sales', 'Wrong'], \@status) } ],
    [ 'Exchange2000Read', 'a NUL byte', sub { Quenra::Exchange2000Read("$users\0x", 'test', '0', '1', '0', '0',
        \@fields, \@values, \@status) } ],
    [ 'Exchange2000Read', 'a NUL byte', sub { Quenra::Exchange2000Read($users, "cn=test user 7\0x", '1', '1', '0',
        '0', \@fields, \@values, \@status) } ],
) {
    my ($name, $what, $call) = @$case;
    @fields = @values = ();
    ok(!$call->(), "$name refuses $what");
    is(scalar(@status), 1, 'one status line');
    like($status[0], qr/^$name: .*\(87\)$/, 'the parameter is not valid');
    is_deeply([@fields, @values], [], 'nothing read');
}
Quenra::Exchange2000Read($users, 'cn=test user 7', '1', '1', '0', '0', \@fields, \@values, \@status);
@value{@fields} = @values;
is($value{'IADsUser::Title'}, 'Boss', 'the title is as it was');

# A directory value holding 0x01, the byte after each entry of the lists the
# library returns, or a NUL, which ends them, stays one value in its place:
# the byte reads as a blank.
ok(replace_ldap_values('CN=Test User 7,CN=Users,dc=example,dc=com', description => ["Room 1\x01Floor 2"],
    mail => ["test7\0\@example.com"]), 'the values stored');
ok(Quenra::Exchange2000Read($users, 'cn=test user 7', '1', '1', '0', '0', \@fields, \@values, \@status),
    'read with them');
is(scalar(@values), scalar(@fields), 'a value for each field');
%value = ();
@value{@fields} = @values;
is($value{'IADsUser::Description'}, 'Room 1 Floor 2', 'the value with 0x01');
is($value{'IADsUser::EmailAddress'}, 'test7 @example.com', 'the value with a NUL');
is($value{'IADsUser::Title'}, 'Boss', 'the values after them in their places');
is($status[-1], 'Finished', 'the status list whole');

my $root = 'old';
my @urls = ('old');
ok(Quenra::Exchange2000Tree($root, \@fields, \@urls, \@status), 'the tree');
is($root, 'LDAP://CN=Configuration,dc=example,dc=com', 'its root');
is(scalar(@fields), 3, 'three stores');
is($fields[2], 'Org::Administrative Groups::Group2::::::::::MDB3', 'a store without servers');
like($urls[2], qr/^LDAP:\/\/cn=MDB3,/, 'its path at the same place');

# The change lines keep their place among the script's output.
my $inc = module_folder();
my $script = 'my @s; print "before\n";'
    . " Quenra::Exchange2000Action('$user', 'ModifyUser', '', '0', ['IADsUser::Title'], ['Clerk'], \\\@s);"
    . ' print "after $s[1]\n";';
open(my $pipe, '-|', $^X, "-I$inc", '-MQuenra', '-e', $script) or die "perl: $!";
is(do { local $/; <$pipe> },
    "before\nSetting IADsUser::Title to Clerk, status = Success\nafter Saving changes: Success\n", 'order on a pipe');
close($pipe);

no_leaks_ok {
    my (@f, @v, @s, $r);
    Quenra::Exchange2000Read($users, '', '0', '0', '0', '0', \@f, \@v, \@s);
    Quenra::Exchange2000Tree($r, \@f, \@v, \@s);
    Quenra::Exchange2000Action($user, 'Unknown', '', '0', ['a'], ['b'], \@s);
} 'no leaks';

# A copy of the module tree without the library.
my $tree = tree_without('QUENRA_Exchange2000');
{
    local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
    my $missing = <<'SCRIPT';
my ($r, @f, @v, @s) = ('kept', 'x');
@v = ('y');
my $read = Quenra::Exchange2000Read('p', '', 0, 1, 0, 0, \@f, \@v, \@s);
my $line = $s[0];
my $count = @s + @f + @v;
my $tree = Quenra::Exchange2000Tree($r, \@f, \@v, \@s);
my $action = Quenra::Exchange2000Action('p', 'ModifyUser', '', 0, [], [], \@s);
print(($read || $tree || $action ? 'true' : 'false'), " $count [$r] ", ($line =~ /^Loading QUENRA_Exchange2000\.dll: ./ ? 'loading' : $line));
SCRIPT
    open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', $missing) or die "perl: $!";
    is(do { local $/; <$without> }, 'false 1 [kept] loading', 'without the library: one status line, root kept');
    close($without);
}
SKIP: {
    skip 'no library without Exchange2000FreeString', 2 unless $ENV{TW_EXCHANGE2000_WITHOUT_FREE};
    local $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_EXCHANGE2000_WITHOUT_FREE};
    my $kept = 'kept';
    ok(!Quenra::Exchange2000Tree($kept, \@fields, \@urls, \@status), 'an export without Exchange2000FreeString');
    is_deeply([$kept, \@status, \@fields],
        ['kept', ['Failed to load procedure Exchange2000Tree() and / or Exchange2000FreeString()'], []], 'names it');
}

# Exchange 5.5: no QUENRA_Exchange ships.
my %hash = (old => 1);
my @errors = ('old');
my $count = 'old';
ok(!Quenra::ExchangeBatchExport('server', ['a'], $count, \%hash, \@errors), 'no Exchange 5.5 library');
is_deeply([$count, \%hash, \@errors], ['0', {}, ['Cannot load library QUENRA_Exchange.dll']], 'said in errors');
my ($value, $error) = ('old', 'old');
ok(!Quenra::ExchangeReadAttribute('server', 'cn=x', 'mail', $value, $error), 'no attribute');
is($error, 'Cannot load library QUENRA_Exchange.dll', 'said in error');

SKIP: {
    skip 'no fake QUENRA_Exchange', 39 unless $ENV{TW_FAKE_EXCHANGE_COMPLETE};
    local $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_FAKE_EXCHANGE_COMPLETE};
    ok(Quenra::ExchangeBatchExport('server', ['a', 'b'], $count, \%hash, \@errors), 'an export');
    is($count, '3', 'its field count');
    is_deeply(\%hash, { 0 => { Name => 'a', Mail => 'a@x', Title => 'T1' }, 1 => { Name => 'b', Mail => 'b@x',
        Title => 'T2' } }, 'a hash of records keyed by row');
    is_deeply(\@errors, ['names=a,b', 'second'], 'the names joined by ","');
    Quenra::ExchangeBatchExport('none', [], $count, \%hash, \@errors);
    is_deeply([$count, \%hash], ['0', {}], 'no fields: no records');
    my ($account, $password) = ('old', 'old');
    ok(Quenra::ExchangeCreateMailbox('server', ['f1', 'f2'], ['v1'], '1', '01', 'base', $account, $password,
        \@errors), 'a mailbox');
    is_deeply([$account, $password, \@errors], ['(none)|1|0|base', 'secret', ["f1\xFFf2", 'v1']],
        'no container, flags 1 only for "1", lists joined by 0xFF');
    ok(!Quenra::ExchangeCreateMailboxEx('fail', 'box', [], [], 'yes', '1', 'base', $account, $password, \@errors),
        'a failure passed on');
    is($account, 'box|0|1|base', 'with its container');
    ok(Quenra::ExchangeModifyMailbox('server', 'b', 'c', 'n', ['x'], ['y'], \@errors), 'a change');
    ok(Quenra::ExchangeDeleteMailbox('server', 'b', 'c', 'n', 'acct', '1', \@errors), 'a deletion');
    ok(Quenra::ExchangeReadAttribute('server', 'cn=x', 'mail', $value, $error) && $value eq 'cn=x/mail', 'a read');
    # A text with a NUL byte names no mailbox: the library, which says what
    # it was given, would read it only up to the NUL, as the mailbox n or the
    # object cn=x. A name holding ",", a field or value holding 0xFF, the
    # bytes that join them, would reach it as two names, fields or values.
    for my $case (
        [ 'ExchangeBatchExport', 'a NUL byte', sub { Quenra::ExchangeBatchExport('server', ["a\0x", 'b'], $count,
            \%hash, \@errors) } ],
        [ 'ExchangeBatchExport', 'a name with ","', sub { Quenra::ExchangeBatchExport('server', ['a,b'], $count,
            \%hash, \@errors) } ],
        [ 'ExchangeCreateMailbox', 'a NUL byte', sub { Quenra::ExchangeCreateMailbox('server', ["f1\0x"], ['v1'], '1',
            '0', 'base', $account, $password, \@errors) } ],
        [ 'ExchangeCreateMailbox', 'a field with 0xFF', sub { Quenra::ExchangeCreateMailbox('server', ["f1\xFFf2"],
            ['v1', 'v2'], '1', '0', 'base', $account, $password, \@errors) } ],
        [ 'ExchangeCreateMailboxEx', 'a NUL byte', sub { Quenra::ExchangeCreateMailboxEx('server', "box\0x", [], [],
            '1', '0', 'base', $account, $password, \@errors) } ],
        [ 'ExchangeModifyMailbox', 'a NUL byte', sub { Quenra::ExchangeModifyMailbox('server', 'b', 'c', "n\0x",
            ['x'], ['y'], \@errors) } ],
        [ 'ExchangeModifyMailbox', 'a value with 0xFF', sub { Quenra::ExchangeModifyMailbox('server', 'b', 'c', 'n',
            ['x'], ["y\xFF"], \@errors) } ],
        [ 'ExchangeDeleteMailbox', 'a NUL byte', sub { Quenra::ExchangeDeleteMailbox('server', 'b', 'c', "n\0x",
            'acct', '1', \@errors) } ],
    ) {
        my ($name, $what, $call) = @$case;
        my $entry = $name =~ s/Ex$//r;
        ok(!$call->(), "$name refuses $what");
        is(scalar(@errors), 1, 'one error');
        like($errors[0], qr/^$entry: .*\(87\)$/, 'the parameter is not valid');
    }
    $value = 'old';
    ok(!Quenra::ExchangeReadAttribute('server', "cn=x\0y", 'mail', $value, $error), 'a read of "cn=x\0y"');
    is($value, '', 'no value');
    like($error, qr/^ExchangeReadAttribute: .*\(87\)$/, 'the parameter is not valid');
}
SKIP: {
    skip 'no partial QUENRA_Exchange', 1 unless $ENV{TW_FAKE_EXCHANGE_PARTIAL};
    local $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_FAKE_EXCHANGE_PARTIAL};
    open(my $partial, '-|', $^X, "-I$inc", '-MQuenra', '-e',
        'my @e; Quenra::ExchangeDeleteMailbox("s", "b", "c", "n", "a", 1, \@e); print "@e"') or die "perl: $!";
    is(do { local $/; <$partial> }, 'Cannot load ExchangeReadAttribute from QUENRA_Exchange.dll',
        'a library lacking an entry');
    close($partial);
}

done_testing();
