# The LDAP functions against a private slapd (SlapdForTests, whose socket is
# the computer's directory here), a module tree without QUENRA_LDAP and one
# whose QUENRA_LDAP lacks LDAPFreeString.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder tree_without start_slapd replace_ldap_values make_locale run_in_locale);
use IO::Socket::INET;
use POSIX ();
use Socket qw(SOL_SOCKET SO_LINGER);
use Test::More;
use Test::LeakTrace;
use Quenra;

my %uri = start_slapd();
my ($host) = $uri{ldap} =~ m{^ldap://(.*)$};

my $people = 'ou=People,dc=example,dc=com';
my $alice = "cn=alice,$people";
my $staff = 'cn=Staff,ou=Groups,dc=example,dc=com';
my (@fields, @values, $error);

ok(Quenra::LDAPGetEntriesEx('(cn=alice)', 'cn,sn', \@fields, \@values, $error), 'a search');
is_deeply([\@fields, \@values], [['cn', 'sn', ''], ['alice', 'Smith', '']], 'fields and values, "=" ends the object');
is($error, '', 'no error text');
ok(Quenra::LDAPGetEntries('(objectClass=user)', 'verbose?', \@fields, \@values, $error), 'a text read as 0');
is_deeply(\@fields, ['cn', 'sn', '', 'distinguishedName', 'sAMAccountName', '', 'distinguishedName',
    'sAMAccountName', ''], 'appended: two objects of two attributes');
is($values[3], $alice, 'a value holding "=" arrives whole');
ok(!Quenra::LDAPGetEntries('(cn=nobody)', '1', \@fields, \@values, $error), 'nothing found');
is($error, 'Success', 'with the text "Success"');
ok(!Quenra::LDAPGetEntries('(cn=alice', '1', \@fields, \@values, $error), 'a filter that cannot be read');
is($error, 'The search filter cannot be recognized.', 'fails with its text');
@fields = @values = ();
ok(Quenra::LDAPSearchContainer("LDAP://$host/$people", 'cn=bob', 'sAMAccountName', \@fields, \@values, $error),
    'a container search');
is_deeply(\@values, ['bob', ''], 'its values');
# A value holding a NUL, the byte after each entry of the returned list,
# stays one value (the NUL reads as a blank): it neither adds an attribute of
# its own nor ends the object early.
ok(replace_ldap_values("cn=bob,$people", mail => ["bob\0sAMAccountName=root\0=\0"]), 'a mail with NULs stored');
@fields = @values = ();
ok(Quenra::LDAPGetEntriesEx('(cn=bob)', 'mail,sAMAccountName', \@fields, \@values, $error), 'a search of it');
is_deeply([\@fields, \@values], [['mail', 'sAMAccountName', ''], ['bob sAMAccountName=root = ', 'bob', '']],
    'one value in its place');

my @members;
ok(Quenra::LDAPGetGroupMembers($staff, \@members, $error), 'members');
Quenra::LDAPGetGroupMembers($staff, \@members, $error);
is_deeply(\@members, ["LDAP://$alice", "LDAP://$alice"], 'a second call appends');
ok(Quenra::LDAPSetGroupMembers($staff, [], [], $error), 'two empty lists');
ok(Quenra::LDAPSetGroupMembers($staff, ["cn=bob,$people"], [], $error), 'a member added');
ok(!Quenra::LDAPSetGroupMembers($staff, [], ['cn=nobody,dc=example,dc=com'], $error), 'a member not there');
like($error, qr/^Error removing cn=nobody,dc=example,dc=com - /, 'its text');

ok(Quenra::LDAPCreateUser($people, 'erin', 'erin', $error), 'a user') or diag($error);
ok(Quenra::LDAPCreateObject('ou=Groups,dc=example,dc=com', 'Team', 'group', '', $error), 'a group') or diag($error);
ok(Quenra::LDAPModifyUser("cn=erin,$people", ['description', 'displayName'], ['one', 'two'], ['update'], $error),
    'a missing action appends') or diag($error);
ok(Quenra::LDAPModifyUser("cn=erin,$people", [], [], [], $error), 'no fields');
# An empty value between others keeps its place: the title is cleared and
# the display name after it takes its own value.
ok(Quenra::LDAPModifyUser("cn=erin,$people", ['title'], ['Manager'], ['update'], $error), 'a title') or diag($error);
ok(Quenra::LDAPModifyUser("cn=erin,$people", ['description', 'title', 'displayName'], ['three', '', 'Erin'],
    ['update', 'clear', 'update'], $error), 'an empty value in the middle') or diag($error);
@fields = @values = ();
Quenra::LDAPGetEntriesEx('(cn=erin)', 'description,title,displayName', \@fields, \@values, $error);
is_deeply([\@fields, \@values], [['description', 'displayName', ''], ['three', 'Erin', '']],
    'each field took its own value');
# An integer reads as the number the directory holds, also one past 2^31 - 1
# or past 32 bits, which 32 bits would show as another number.
for my $number ('-42', '4294967294', '10737418240', '-10737418240', '99999999999999999999999') {
    ok(Quenra::LDAPModifyUser("cn=erin,$people", ['maxStorage'], [$number], ['update'], $error), "maxStorage $number")
        or diag($error);
    @fields = @values = ();
    Quenra::LDAPGetEntriesEx('(cn=erin)', 'maxStorage', \@fields, \@values, $error);
    is_deeply(\@values, [$number, ''], "maxStorage reads back as $number");
}
ok(Quenra::LDAPSetOU('ou=Groups,dc=example,dc=com', "cn=erin,$people", $error), 'a move') or diag($error);
# A text with a NUL byte names no object: the library would read it only up
# to the NUL, and a list entry would split into two. [ call, what it must
# leave: erin, and bob outside the group ].
for my $case (
    [ 'LDAPDeleteUser', sub { Quenra::LDAPDeleteUser('ou=Groups,dc=example,dc=com', "CN=erin\0,ou=Elsewhere", $error) } ],
    [ 'LDAPSetOU', sub { Quenra::LDAPSetOU($people, "cn=erin,ou=Groups,dc=example,dc=com\0,ou=Elsewhere", $error) } ],
    [ 'LDAPSetGroupMembers', sub { Quenra::LDAPSetGroupMembers($staff, [], ["cn=nobody\0cn=bob,$people"], $error) } ],
    [ 'LDAPModifyUser', sub { Quenra::LDAPModifyUser("cn=erin,ou=Groups,dc=example,dc=com", ["description\0title"], ['x'],
        ['update'], $error) } ],
) {
    my ($name, $call) = @$case;
    $error = '';
    ok(!$call->(), "$name refuses a text with a NUL byte");
    like($error, qr/\(87\)$/, "$name says the parameter is not valid");
}
@members = ();
Quenra::LDAPGetGroupMembers($staff, \@members, $error);
ok((grep { $_ eq "LDAP://cn=bob,$people" } @members), 'bob is still a member');
@fields = @values = ();
Quenra::LDAPGetEntriesEx('(cn=erin)', 'description,title', \@fields, \@values, $error);
is_deeply(\@values, ['three', ''], 'erin is still where she was, as she was');
# Empty elements name no member and are passed over: the elements after
# them are still added and removed.
my $erin = 'cn=erin,ou=Groups,dc=example,dc=com';
for my $case ([ [ '', '', $erin ], [], 1 ], [ [], [ $alice, '', $erin ], 0 ]) {
    my ($add, $remove, $member) = @$case;
    ok(Quenra::LDAPSetGroupMembers($staff, $add, $remove, $error), 'lists with empty elements') or diag($error);
    @members = ();
    Quenra::LDAPGetGroupMembers($staff, \@members, $error);
    is(scalar(grep { $_ eq "LDAP://$erin" } @members), $member, $member ? 'erin was added' : 'erin was removed');
}
ok(Quenra::LDAPSetGroupMembers($staff, [ $alice ], [], $error), 'alice back') or diag($error);
ok(Quenra::LDAPDeleteUser('ou=Groups,dc=example,dc=com', 'CN=erin', $error), 'deleted') or diag($error);
ok(Quenra::LDAPDeleteUser('ou=Groups,dc=example,dc=com', 'CN=Team', $error), 'deleted too') or diag($error);
ok(!Quenra::LDAPDeleteUser($people, 'CN=erin', $error), 'gone');
is($error, 'There is no such object on the server.', 'the directory says so');

my $servers = 'old';
ok(!Quenra::ActiveDirectoryReplicate('1', $servers, $error), 'no replication');
is_deeply([$servers, $error], ['0', 'The request is not supported.'], 'servers 0, code 50');
ok(!Quenra::ActiveDirectoryGrantExtendedRight($alice, 'EXAMPLE\\bob', 'guid', 'deny', $error), 'no rights');
is($error, 'Failed to get security descriptor: E_ADS_PROPERTY_NOT_FOUND', 'no descriptor');
my (@granted, @denied);
ok(!Quenra::ActiveDirectoryWhoHasExtendedRight($alice, 'guid', \@granted, \@denied, $error), 'nobody has');
ok(!Quenra::ActiveDirectoryRevokeExtendedRight('cn=none', 'bob', 'guid', $error), 'nothing revoked');
is($error, 'ADsGetObject failed: There is no such object on the server.', 'the object is missing');

# The library's lines keep their place among the script's.
my $inc = module_folder();
my $script = 'my ($e, @f, @v); print "before\n"; Quenra::LDAPCanConnect($e); print "between [$e]\n";'
    . ' Quenra::LDAPSearchForest("cn=bob", "cn", \@f, \@v, $e); print "after @f\n";';
open(my $pipe, '-|', $^X, "-I$inc", '-MQuenra', '-e', $script) or die "perl: $!";
is(do { local $/; <$pipe> },
    "before\n# LDAP status: Success\nbetween [Success]\nReturning 2 fields, status = 20498\nafter cn \n",
    'order on a pipe');
close($pipe);

no_leaks_ok {
    my (@f, @v, $e);
    Quenra::LDAPGetEntriesEx('(cn=alice)', 'cn', \@f, \@v, $e);
    Quenra::LDAPGetGroupMembers($staff, \@f, $e);
} 'no leaks';

# A copy of the module tree without the library.
my $tree = tree_without('QUENRA_LDAP');
{
    local $ENV{TARNWELL_AGENTLIB_PATH} = $tree;
    my $missing = <<'SCRIPT';
my ($e, $s, @a, @b) = ('', 'old');
my @m = ('kept');
my @calls = (
    sub { Quenra::LDAPGetGroupMembers('g', \@m, $e) }, sub { Quenra::LDAPSetGroupMembers('g', [], [], $e) },
    sub { Quenra::LDAPGetEntries('f', 1, \@a, \@b, $e) }, sub { Quenra::LDAPGetEntriesEx('f', '', \@a, \@b, $e) },
    sub { Quenra::LDAPSearchForest('f', '', \@a, \@b, $e) },
    sub { Quenra::LDAPSearchContainer('c', 'f', '', \@a, \@b, $e) }, sub { Quenra::LDAPSetOU('o', 'a', $e) },
    sub { Quenra::LDAPCreateObject('p', 'c', 'k', 's', $e) }, sub { Quenra::LDAPCreateUser('p', 'c', 's', $e) },
    sub { Quenra::LDAPDeleteUser('p', 'n', $e) }, sub { Quenra::LDAPModifyUser('u', [], [], [], $e) },
    sub { Quenra::LDAPCanConnect($e) }, sub { Quenra::ActiveDirectoryReplicate(1, $s, $e) },
    sub { Quenra::ActiveDirectoryGrantExtendedRight('o', 'f', 'r', 0, $e) },
    sub { Quenra::ActiveDirectoryRevokeExtendedRight('o', 'f', 'r', $e) },
    sub { Quenra::ActiveDirectoryWhoHasExtendedRight('o', 'r', \@a, \@b, $e) },
);
my $right = grep { $e = ''; !$_->() && $e =~ /^Loading QUENRA_LDAP\.dll: ./ } @calls;
print "$right [$s] [@m] [@a]";
SCRIPT
    open(my $without, '-|', $^X, "-I$tree", '-MQuenra', '-e', $missing) or die "perl: $!";
    is(do { local $/; <$without> }, '16 [0] [kept] []', 'without the library every function fails so');
    close($without);
}
# A directory server that resets every connection it takes: libldap's writes
# to it fail, also the unbind it writes as it closes, and a script that left
# SIGPIPE at its default gets each call's failure rather than its end.
{
    my $listener = IO::Socket::INET->new(Listen => 5, LocalAddr => '127.0.0.1', LocalPort => 0, ReuseAddr => 1)
        or die "listen: $!";
    my $server = fork() // die "fork: $!";
    if ($server == 0) {
        while (my $client = $listener->accept()) {
            setsockopt($client, SOL_SOCKET, SO_LINGER, pack('ii', 1, 0));
            close($client);
        }
        POSIX::_exit(0);
    }
    local $ENV{LDAPURI} = 'ldap://127.0.0.1:' . $listener->sockport;
    close($listener);
    my $calls = <<'SCRIPT';
$SIG{PIPE} = 'DEFAULT';
my ($e, @f, @v);
print Quenra::LDAPCanConnect($e) ? "connected\n" : "[$e]\n";
print Quenra::LDAPGetEntriesEx('(cn=alice)', 'cn', \@f, \@v, $e) ? "found\n" : "[$e]\n";
print Quenra::LDAPSetOU('ou=People,dc=example,dc=com', 'cn=alice', $e) ? "moved\n" : "[$e]\n";
SCRIPT
    open(my $child, '-|', $^X, "-I$inc", '-MQuenra', '-e', $calls) or die "perl: $!";
    my @lines = grep { !/^# LDAP status/ } split /\n/, do { local $/; <$child> };
    close($child);
    is($? & 127, 0, 'a server that resets the connection ends no script');
    # Whether the reset fails the connect or the request after it is the
    # system's timing; the next block fails each step on purpose.
    is(scalar(grep { /^\[.*\]$/ } @lines), 3, 'each call returns its failure') or diag(join("\n", @lines));
    kill('KILL', $server);
    waitpid($server, 0);
}
# Every call that fails says why, whichever step the server broke off:
# [ server, what it does with a connection ]. One that reads the first
# request and then resets fails the request after a connect that worked;
# a port nobody listens on fails the connect.
for my $case (
    [ 'a server that resets after the first request', sub {
        my ($client) = @_;
        sysread($client, my $request, 4096);
        setsockopt($client, SOL_SOCKET, SO_LINGER, pack('ii', 1, 0));
        close($client);
    } ],
    [ 'no server', undef ],
) {
    my ($name, $serve) = @$case;
    my $listener = IO::Socket::INET->new(Listen => 5, LocalAddr => '127.0.0.1', LocalPort => 0, ReuseAddr => 1)
        or die "listen: $!";
    my $port = $listener->sockport;
    my $server;
    if ($serve) {
        $server = fork() // die "fork: $!";
        if ($server == 0) {
            while (my $client = $listener->accept()) {
                $serve->($client);
            }
            POSIX::_exit(0);
        }
    }
    close($listener);
    local $ENV{LDAPURI} = "ldap://127.0.0.1:$port";
    my $calls = <<'SCRIPT';
my ($e, $s, @f, @v);
my $people = 'ou=People,dc=example,dc=com';
my @calls = (
    [ 'LDAPCanConnect', sub { Quenra::LDAPCanConnect($e) } ],
    [ 'LDAPGetEntries', sub { Quenra::LDAPGetEntries('(cn=alice)', '1', \@f, \@v, $e) } ],
    [ 'LDAPGetEntriesEx', sub { Quenra::LDAPGetEntriesEx('(cn=alice)', 'cn', \@f, \@v, $e) } ],
    [ 'LDAPSearchForest', sub { Quenra::LDAPSearchForest('(cn=alice)', 'cn', \@f, \@v, $e) } ],
    [ 'LDAPSearchContainer', sub { Quenra::LDAPSearchContainer("LDAP://$people", 'cn=bob', 'cn', \@f, \@v, $e) } ],
    [ 'LDAPGetGroupMembers', sub { Quenra::LDAPGetGroupMembers("cn=Staff,$people", \@f, $e) } ],
    [ 'LDAPSetGroupMembers', sub { Quenra::LDAPSetGroupMembers("cn=Staff,$people", ["cn=bob,$people"], [], $e) } ],
    [ 'LDAPSetOU', sub { Quenra::LDAPSetOU($people, "cn=alice,$people", $e) } ],
    [ 'LDAPCreateUser', sub { Quenra::LDAPCreateUser($people, 'erin', 'erin', $e) } ],
    [ 'LDAPDeleteUser', sub { Quenra::LDAPDeleteUser($people, 'CN=erin', $e) } ],
    [ 'LDAPModifyUser', sub { Quenra::LDAPModifyUser("cn=alice,$people", ['title'], ['x'], ['update'], $e) } ],
    [ 'ActiveDirectoryRevokeExtendedRight', sub {
        Quenra::ActiveDirectoryRevokeExtendedRight("cn=alice,$people", 'bob', 'guid', $e) } ],
);
for my $call (@calls) {
    $e = '';
    my $result = $call->[1]->() ? 1 : 0;
    print "$call->[0]|$result|$e\n";
}
SCRIPT
    open(my $child, '-|', $^X, "-I$inc", '-MQuenra', '-e', $calls) or die "perl: $!";
    my @lines = grep { /\|/ } split /\n/, do { local $/; <$child> };
    close($child);
    if ($server) {
        kill('KILL', $server);
        waitpid($server, 0);
    }
    is(scalar(@lines), 12, "$name: every call returned") or diag(join("\n", @lines));
    for my $line (@lines) {
        my ($call, $result, $text) = split /\|/, $line, 3;
        is($result, 0, "$name: $call fails");
        isnt($text, '', "$name: $call says why");
    }
    my %text = map { (split /\|/, $_, 3)[0, 2] } @lines;
    is_deeply([ @text{qw(LDAPGetEntries LDAPGetEntriesEx LDAPSearchForest)} ],
        [ ('The server is not operational.') x 3 ], "$name: the searches say the server cannot be reached");
}
# Attribute names compare without case alike in every locale: under a
# Turkish one "OBJECTSID" still names objectSid, its value and its type.
SKIP: {
    my $locales = make_locale('tr_TR.UTF-8') or skip('localedef is not installed: no Turkish locale can be made', 1);
    my $search = 'my (@f, @v, $e); Quenra::LDAPGetEntriesEx("(cn=alice)", "OBJECTSID,ISCRITICALSYSTEMOBJECT", '
        . '\@f, \@v, $e); print "@f|@v"';
    is(run_in_locale($locales, 'tr_TR.UTF-8', $search),
        'OBJECTSID ISCRITICALSYSTEMOBJECT |S-1-5-21-1004336348-1177238915-682003330-1104 TRUE ',
        'upper-case attribute names under a Turkish locale');
}
SKIP: {
    skip 'no library without LDAPFreeString', 2 unless $ENV{TW_LDAP_WITHOUT_FREE};
    local $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_LDAP_WITHOUT_FREE};
    my @m;
    ok(!Quenra::LDAPGetGroupMembers('cn=x', \@m, $error), 'an export without LDAPFreeString');
    is($error, 'Cannot load LDAPFreeString from QUENRA_LDAP.dll', 'names it');
}

done_testing();
