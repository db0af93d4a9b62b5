# Lotus Notes: no Notes library ships, so NotesInitialise fails to load it;
# the fake libraries give canned lists and console texts.
use strict;
use warnings;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(module_folder);
use Test::More;
use Test::LeakTrace;
use Quenra;

my $error = 'old';
is(Quenra::NotesDeleteUser('joe', $error), 0, 'a call before NotesInitialise');
is($error, 'Cannot load NotesDeleteUser from QUENRA_LotusNotes.dll', 'names the library function');
is(Quenra::NotesInitialise($error), 0, 'no Notes library');
like($error, qr/^Loading QUENRA_LotusNotes\.dll: /, 'the load failure');
eval { Quenra::NotesTerminate(1) };
like($@, qr/^Usage: Quenra::NotesTerminate\(\) at /, 'NotesTerminate takes no argument');

SKIP: {
    skip 'the fake libraries are not given', 47 unless $ENV{TW_FAKE_NOTES_COMPLETE};

    my $inc = module_folder();
    local $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_FAKE_NOTES_PARTIAL};
    open(my $child, '-|', $^X, "-I$inc", '-MQuenra', '-e',
        'my $e; print Quenra::NotesInitialise($e), "[$e]"; my (@f, @v); print Quenra::NotesGetAllGroups(\@f, \@v, $e), "[$e]"')
        or die "perl: $!";
    is(do { local $/; <$child> },
        '0[Cannot load NotesGetList from QUENRA_LotusNotes.dll]0[Cannot load NotesGetList from QUENRA_LotusNotes.dll]',
        'a library without NotesGetList');
    close($child);

    $ENV{TARNWELL_AGENTLIB_PATH} = $ENV{TW_FAKE_NOTES_COMPLETE};
    is(Quenra::NotesInitialise($error), 1, 'the fake library loads');
    is($error, '', 'without a text');
    is(Quenra::NotesConnect('other', 'c', 'id', 'pw', $error), 0, 'the library result');
    is($error, 'no such server', 'and its error text');

    my @fields = ('kept');
    my @values = ('kept');
    is(Quenra::NotesGetUser('nobody', \@fields, \@values, $error), 0, 'count 0');
    is("@fields|@values|$error", 'kept|kept|no such user', 'leaves the arrays');
    is(Quenra::NotesTerminate(), 2, 'and hands both lists back');
    Quenra::NotesGetUser('negative', \@fields, \@values, $error);
    is("@fields|@values", 'kept|kept', 'a negative count reads as 0');
    Quenra::NotesGetAllUsers(\@fields, \@values, $error);
    Quenra::NotesGetAllGroups(\@fields, \@values, $error);
    is("@fields|@values", 'kept FirstName LastName ListName|kept Ann Lee Groups', 'counted lists appended');

    my @output;
    Quenra::NotesRemoteConsole('srv', "a\r\nb\r\n", \@output, $error);
    is_deeply(\@output, ['a', 'b', ''], 'a final CR LF gives an empty last line');
    is($error, 'console done', 'the error buffer');

    my (@status, $user);
    Quenra::NotesCreateUser(['FirstName', 'LastName'], ['Ann', 'Lee'], $user, \@status, $error);
    is($user, "2:FirstName\xFFLastName/Ann\xFFLee", 'fields and values joined with 0xFF and counted');
    is_deeply(\@status, ['first', 'second'], 'an empty first status entry is passed over');
    @status = ();
    Quenra::NotesCreateGroup('staff', 'all', ['m1', 'm2'], \@status, $error);
    is_deeply(\@status, ['staff', '2', "m1\xFFm2"], 'two members pass count 2');
    # A text with a NUL byte names no server, user or member: the library,
    # which says what it was given, would read it only up to the NUL, as the
    # server srv, the command a or the member m1. An element holding 0xFF,
    # the byte that joins the elements, would reach it as two.
    $user = 'old';
    for my $case (
        [ 'NotesConnect', 'a NUL byte', sub { Quenra::NotesConnect("srv\0other", 'c', 'id', 'pw', $error) } ],
        [ 'NotesRemoteConsole', 'a NUL byte', sub { Quenra::NotesRemoteConsole('srv', "a\0b\r\n", \@output,
            $error) } ],
        [ 'NotesCreateUser', 'a NUL byte', sub { Quenra::NotesCreateUser(['FirstName'], ["Ann\0x"], $user, \@status,
            $error) } ],
        [ 'NotesCreateUser', 'a value with 0xFF', sub { Quenra::NotesCreateUser(['FirstName', 'LastName'],
            ["Ann\xFFLee", ''], $user, \@status, $error) } ],
        [ 'NotesCreateGroup', 'a NUL byte', sub { Quenra::NotesCreateGroup('staff', 'all', ["m1\0x", 'm2'], \@status,
            $error) } ],
        [ 'NotesCreateGroup', 'a member with 0xFF', sub { Quenra::NotesCreateGroup('staff', 'all', ["m1\xFFm2"],
            \@status, $error) } ],
        [ 'NotesModifyUser', 'a NUL byte', sub { Quenra::NotesModifyUser("joe\0x", ['a'], ['b'], \@status,
            $error) } ],
        [ 'NotesModifyUser', 'a field with 0xFF', sub { Quenra::NotesModifyUser('joe', ["a\xFFb"], ['c'], \@status,
            $error) } ],
        [ 'NotesDeleteUsers', 'a NUL byte', sub { Quenra::NotesDeleteUsers(["joe\0x", 'ann'], \@status, $error) } ],
        [ 'NotesDeleteUsers', 'a user with 0xFF', sub { Quenra::NotesDeleteUsers(["joe\xFFann"], \@status,
            $error) } ],
    ) {
        my ($name, $what, $call) = @$case;
        @output = @status = ();
        is($call->(), 0, "$name refuses $what");
        like($error, qr/^$name: .*\(87\)$/, 'the parameter is not valid');
        is_deeply([@output, @status], [], 'nothing done');
    }
    is($user, '', 'no user made');

    no_leaks_ok {
        my (@f, @v, @s, @o, $e, $u);
        Quenra::NotesGetAllUsers(\@f, \@v, $e);
        Quenra::NotesRemoteConsole('srv', "x\r\n", \@o, $e);
        Quenra::NotesCreateUser(['a'], ['b'], $u, \@s, $e);
        Quenra::NotesDeleteUsers(['a', 'b'], \@s, $e);
    } 'no leaks';
}

done_testing();
