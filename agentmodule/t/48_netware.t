# NetWare through the shipped library, which has no NetWare client, and
# through the fake libraries: the library's real exports over a client held
# in memory.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $error = 'old';
is(Quenra::NetwareLibLogout($error), 0, 'a call before NetwareInitialise');
is($error, 'Cannot load library QUENRA_NetWare.dll', 'names the library');

is(Quenra::NetwareInitialise($error), 1, 'the shipped library loads');
is($error, '', 'without a text');
is(Quenra::NetwareLibInit($error), 0, 'no NetWare client');
is($error, 'NetWare library failure', 'the library says so');
is(Quenra::NetwareLibLogout($error), 0, 'logout of the uninitialised library');
is($error, 'NWLibLogout: Not initialised', 'its text');
is(Quenra::NetwareLibConnect('1', $error), 0, 'no connection to attach to');
is($error, 'Object not found', 'the code as text');
no_leaks_ok { Quenra::NetwareLibInit(my $text) } 'no leaks';

# Runs `script` in a perl of its own on the fake library of `folder`; what it printed.
sub with_fake {
    my ($folder, $script) = @_;
    local $ENV{TARNWELL_AGENTLIB_PATH} = $folder;
    my $inc = module_folder();
    open(my $child, '-|', $^X, "-I$inc", '-MQuenra', '-e', "\$| = 1; my \$e; $script") or die "perl: $!";
    my $printed = do { local $/; <$child> };
    close($child);
    return $printed;
}

SKIP: {
    skip 'the fake libraries are not given', 12 unless $ENV{TW_FAKE_NETWARE_COMPLETE};
    my $complete = $ENV{TW_FAKE_NETWARE_COMPLETE};

    is(with_fake($complete, 'print Quenra::NetwareInitialise($e), Quenra::NetwareInitialise($e), "[$e]"'),
        '11[]', 'NetwareInitialise twice');
    is(with_fake($ENV{TW_FAKE_NETWARE_PARTIAL}, 'print Quenra::NetwareInitialise($e), "[$e]";'
            . ' print Quenra::NetwareLibInit($e), "[$e]"'),
        '0[Cannot load NWLibRemoveUserFromGroup from QUENRA_NetWare.dll]0[Cannot load library QUENRA_NetWare.dll]',
        'a library without NWLibRemoveUserFromGroup');

    my $login = 'Quenra::NetwareInitialise($e); print Quenra::NetwareLibInit($e), "[$e]\n";';
    is(with_fake($complete, $login . ' print Quenra::NetwareLibLogin("1", "1", "TREE1", "admin", "bad", $e), "[$e]\n";'
            . ' print Quenra::NetwareLibLogin("1", "1", "TREE1", "admin", "pw", $e), "[$e]\n"'),
        "1[Success]\n0[[4] NWDSLogin: DSERR_BAD_PASSWORD]\n# \@{{NETWARE_AGENT Resource=TREE1\n1[]\n",
        'a login prints the marker, a failed one nothing');

    $login .= ' Quenra::NetwareLibLogin("1", "1", "TREE1", "admin", "pw", $e);';
    is(with_fake($complete, $login . ' my $l; print Quenra::NetwareLibGetAllObjects("2", $l, $e), "[$l]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n1[ann,joe]", 'objects as one comma text');
    is(with_fake($complete, $login . ' my (@n, @v); Quenra::NetwareLibGetUserFields("joe", \@n, \@v, $e);'
            . ' print Quenra::NetwareLibGetUserFields("ann", \@n, \@v, $e), "[@n|@v]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n# Field [Odd Attribute] is not supported\n"
            . "1[CN Description Description CN|joe one two ann]",
        'fields appended over two calls');
    is(with_fake($complete, $login . ' print Quenra::NetwareLibAddUserToGroup("staff", "joe", $e), "[$e]";'
            . ' my $v; print Quenra::NetwareLibGetUserField("joe", "group membership", $v, $e), "[$v|$e]";'
            . ' print Quenra::NetwareLibRemoveUserFromGroup("staff", "joe", $e);'
            . ' print Quenra::NetwareLibGetUserField("joe", "Group Membership", $v, $e), "[$v]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n1[]1[staff|Success]11[]",
        'group calls reach the library as user and group');
    is(with_fake($complete, $login . ' print Quenra::NetwareLibCreateUser("newbie", "", "1", "", $e), "[$e]";'
            . ' print Quenra::NetwareLibChangePassword("newbie", "x", $e);'
            . ' print Quenra::NetwareLibCreateUser("other", "", "0", "secret", $e);'
            . ' print Quenra::NetwareLibChangePassword("other", "x", $e), "[$e]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n1[]110[]",
        'an empty password skips the password step');
    is(with_fake($complete, $login . ' print Quenra::NetwareLibSetField("joe", "Facsimile Telephone Number", "1", $e),'
            . ' "[$e]"; print Quenra::NetwareLibClearField("joe", "Surname", $e), "[$e]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n0[Field type 8 not supported]1[]", 'fields set and cleared');
    # A name with a NUL byte names no object: the library would read it only
    # up to the NUL, as joe or staff. Each call answers 0 and joe is left as he was.
    is(with_fake($complete, $login . ' print "\n"; for my $call ('
            . ' sub { Quenra::NetwareLibDeleteUser("joe\0x", $e) }, sub { Quenra::NetwareLibEnable("joe\0x", "0", $e) },'
            . ' sub { Quenra::NetwareLibAddUserToGroup("staff\0x", "joe", $e) },'
            . ' sub { Quenra::NetwareLibSetField("joe\0x", "Description", "x", $e) },'
            . ' sub { Quenra::NetwareLibClearField("joe\0x", "CN", $e) },'
            . ' sub { Quenra::NetwareLibChangePassword("joe\0x", "x", $e) },'
            . ' sub { Quenra::NetwareLibGetUserField("joe\0x", "CN", my $v, $e) }) { print $call->() } print "\n";'
            . ' my (@n, @v); print Quenra::NetwareLibGetUserFields("joe", \@n, \@v, $e), "[@v]";'
            . ' print Quenra::NetwareLibGetUserField("joe", "Group Membership", my $g, $e), "[$g]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n\n0000000\n1[joe one two]1[]",
        'names with a NUL byte are refused');
    # A password with a NUL byte would be set as the text before the NUL:
    # the user is not made at all.
    is(with_fake($complete, $login . ' print Quenra::NetwareLibCreateUser("other", "", "1", "sec\0ret", $e), "[$e]";'
            . ' print Quenra::NetwareLibDeleteUser("other", $e)'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n0[NWLibCreateUser: The parameter is incorrect.  (87)]0",
        'a password with a NUL byte is refused');
    is(with_fake($complete, 'print Quenra::NetwareLibInit($e), "[$e]"'), "0[Cannot load library QUENRA_NetWare.dll]",
        'the fake too needs NetwareInitialise first');
    is(with_fake($complete, $login . ' print Quenra::NetwareLibLogout($e), "[$e]"'),
        "1[Success]\n# \@{{NETWARE_AGENT Resource=TREE1\n1[]", 'logout');
}

done_testing();
