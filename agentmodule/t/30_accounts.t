# Accounts, groups, rights and policies from Perl, in a hermetic accounts
# root and a private registry; the account tools run through wrappers on
# PATH that record their arguments.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;
use FindBin;
use lib "$FindBin::Bin/lib";
use QuenraTest qw(capability_after_without);

plan(skip_all => 'the account tools change files only for root') if $> != 0;

my ($root, $tools);
BEGIN {
    my $folder = tempdir(CLEANUP => 1);
    $root = "$folder/root";
    $tools = "$folder/bin";
    for my $dir ($root, "$root/etc", "$root/etc/security", "$root/home", $tools, "$folder/registry") {
        mkdir($dir) or die "$dir: $!";
    }
    my %files = (
        'etc/passwd' => "root:x:0:0:root:/root:/bin/sh\n",
        'etc/shadow' => "root:*:19000:0:99999:7:::\n",
        'etc/group' => "root:x:0:\nsudo:x:27:\nusers:x:100:\n",
        'etc/gshadow' => "root:*::\nsudo:*::\nusers:*::\n",
        'etc/login.defs' => "PASS_MAX_DAYS\t99999\nPASS_MIN_DAYS\t0\n",
        'etc/security/faillock.conf' => "deny = 3\n",
    );
    while (my ($name, $text) = each %files) {
        open(my $out, '>', "$root/$name") or die "$name: $!";
        print $out $text;
        close($out);
    }
    for my $tool (qw(useradd usermod userdel chpasswd chage faillock)) {
        open(my $out, '>', "$tools/$tool") or die "$tool: $!";
        print $out "#!/bin/sh\nprintf '%s\\n' \"\$0 \$*\" >> '$folder/argv'\n"
            . "PATH=/usr/sbin:/usr/bin:/sbin:/bin exec $tool \"\$@\"\n";
        close($out);
        chmod(0700, "$tools/$tool") or die "$tool: $!";
    }
    $ENV{TARNWELL_ACCOUNTS_ROOT} = $root;
    $ENV{TARNWELL_REGISTRY_MACHINE} = "$folder/registry";
    $ENV{PATH} = "$tools:/usr/sbin:/usr/bin:/sbin:/bin";
    $ENV{TZ} = 'UTC';
}
use Quenra;

sub recorded {
    my $file = "$tools/../argv";
    return '' unless -e $file;
    open(my $in, '<', $file) or die "argv: $!";
    local $/;
    return <$in>;
}

# Writes (">") or appends (">>") a text to a file of the accounts root.
sub put {
    my ($mode, $name, $text) = @_;
    open(my $out, $mode, "$root/$name") or die "$name: $!";
    print $out $text;
    close($out);
}

my $error = 'old';

# Creation at levels 1 and 3.
is(Quenra::CreateUserAccountLevel1('ann', 'Secret:1', '/home/ann', 'logon.sh', 'first', 'Normal',
    [ 'dont_expire_passwd' ]), 1, 'level 1 account');
is(Quenra::CreateUserAccountLevel3([ 'name', 'password', 'full_name', 'Full_Name' ],
    [ 'bob', 'Hidden#2', 'Bob Stone', 'x' ], [ 'normal' ], $error), 1, 'level 3 account');
is($error, 'No such field: "Full_Name"', 'field names are case-sensitive');
is(Quenra::CreateUserAccountLevel3([ 'name', 'password' ], [ 'bob' ], [], $error), 0, 'arrays of two lengths');
is($error, 'Number of fields and values not the same.', 'and why');

# Listing and reading.
my %fast;
is(Quenra::GetAccountsFast([ 'BO' ], 0, 0, \%fast), 1, 'a pattern in any case');
is($fast{bob}{full_name}, 'Bob Stone', 'its full name');
is(Quenra::GetAccountsFast([], 0, 0, \%fast), 3, 'every account');
my %info;
is(Quenra::GetAccountInfo([ 'ann', 'ghost' ], \%info), 1, 'one of two names found');
is($info{ann}{comment}, 'first', 'the side store keeps the comment');
is($info{ann}{script_path}, 'logon.sh', 'and the script path');
is($info{ann}{flags}, 'Pwd does not expire', 'flag words');
is($info{ann}{acct_expires}, 'Never', 'never expires');
is($info{ann}{last_logon}, '', 'never logged on');
is($info{ann}{priv}, 'User', 'a user');
Quenra::GetAccountInfoEx([ 'ann' ], 'RAW_DATES', \%info);
is($info{ann}{acct_expires}, '4294967295', 'raw dates');
my %dates;
is(Quenra::GetAccountDates([ 'ann' ], \%dates), 1, 'dates');
is($dates{ann}{last_logon}, '0', 'raw last logon');

# Flags, passwords, renaming, pre-expiry, deletion.
is(Quenra::SetAccountFlag('ann', 'Disable'), 1, 'disable');
Quenra::GetAccountInfo([ 'ann' ], \%info);
like($info{ann}{flags}, qr/^Disabled/, 'disabled');
is(Quenra::SetAccountFlagEx('ann', 'disabled', $error), 0, 'not a word of the table');
is($error, 'Unknown flag: disabled', 'and why');
is(Quenra::SetAccountFlagEx('ann', 'enable', $error), 1, 'enable');
is(Quenra::SetAccountPasswordEx('ann', 'N3w:secret', $error), 1, 'new password');
open(my $shadow, '<', "$root/etc/shadow") or die "shadow: $!";
my ($hash) = map { (split /:/)[1] } grep { /^ann:/ } <$shadow>;
close($shadow);
is(crypt('N3w:secret', $hash), $hash, 'the stored hash verifies');
is(Quenra::SetPasswordPreexpired('ann', '1', $error), 1, 'pre-expired');
Quenra::GetAccountInfo([ 'ann' ], \%info);
is($info{ann}{password_expired}, 1, 'must change the password');
# An expiry past 32 bits is the farthest there is, not 1970's first second.
is(Quenra::SetAccountInfoLevel3('ann', [ 'acct_expires' ], [ '4294967297' ], $error), 1, 'an expiry past 32 bits');
Quenra::GetAccountInfo([ 'ann' ], \%info);
is($info{ann}{acct_expires}, 'Never', 'expires never');
is(Quenra::SetAccountInfoLevel3('ann', [ 'acct_expires', 'usr_comment' ], [ '-1', 'note' ], $error), 1, 'level 3 fields');
is(Quenra::SetAccountInfoLevel0('ann', 'anna', $error), 1, 'renamed');
Quenra::GetAccountInfo([ 'anna' ], \%info);
is($info{anna}{usr_comment}, 'note', 'the side store follows the new name');
is(Quenra::DeleteUserAccountEx('anna', $error), 1, 'deleted');
is(Quenra::DeleteUserAccountEx('anna', $error), 0, 'deleted once');
like($error, qr/^NetUserDel\(\): .*\(2221\)$/, 'user not found');

# A home folder and a comment with "é" as its ANSI byte, the same upgraded,
# and an emoji: the account files hold them in UTF-8, and they read back as
# UTF-8 bytes: [ account, text given, text held ].
my $upgraded = "caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'cara', "caf\xE9", "caf\xC3\xA9" ], [ 'dora', $upgraded, "caf\xC3\xA9" ],
    [ 'emma', "smile\x{1F600}", "smile\xF0\x9F\x98\x80" ]) {
    my ($name, $given, $held) = @$case;
    is(Quenra::CreateUserAccountLevel1($name, 'Secret:1', "/home/$given", '', "$given note", 'Normal', []), 1,
        "$name: an account with non-ASCII texts");
    open(my $passwd, '<:raw', "$root/etc/passwd") or die "passwd: $!";
    my ($home) = map { (split /:/)[5] } grep { /^$name:/ } <$passwd>;
    close($passwd);
    is($home, "/home/$held", "$name: the home folder held in UTF-8");
    Quenra::GetAccountInfo([ $name ], \%info);
    is($info{$name}{comment}, "$held note", "$name: the comment read back in UTF-8");
    is($info{$name}{home_dir}, "/home/$held", "$name: the home folder read back in UTF-8");
    is(Quenra::DeleteUserAccountEx($name, $error), 1, "$name: deleted");
}

# Hostile names never reach a tool.
my $before = recorded();
for my $name ('-o', 'x:0:0', '..', 'a,b', 'a' x 33) {
    is(Quenra::DeleteUserAccountEx($name, $error), 0, "refused: $name");
    like($error, qr/\(2202\)$/, 'a bad user name');
}
is(Quenra::CreateUserAccountLevel1('-o', '', '', '', '', '', []), 0, 'no account named like an option');
is(recorded(), $before, 'no tool ran');

# A full name or home folder with a NUL byte is refused: the tools would be
# given it only up to the NUL, and the account would hold another text than
# the one the call accepted. [ fields, values, parameter named ]
for my $case ([ [ 'name', 'full_name' ], [ 'gil', "Gil\0 Rivers" ], 'full_name' ],
    [ [ 'name', 'home_dir' ], [ 'gil', "/home/gil\0/other" ], 'home_dir' ]) {
    my ($fields, $values, $parameter) = @$case;
    is(Quenra::CreateUserAccountLevel3($fields, $values, [], $error), 0, "created with a NUL in $parameter: refused");
    is($error, "Invalid Parameter (parameter = usri3_$parameter)", 'the parameter named');
    is(Quenra::SetAccountInfoLevel3('bob', [ $parameter ], [ $values->[1] ], $error), 0,
        "changed to a NUL in $parameter: refused");
}
is(Quenra::CreateUserAccountLevel1('gil', 'Secret:1', "/home/gil\0/other", '', '', 'Normal', []), 0,
    'a level 1 home folder with a NUL byte refused');
is(recorded(), $before, 'no tool ran for them');
Quenra::GetAccountInfo([ 'bob' ], \%info);
is($info{bob}{full_name}, 'Bob Stone', 'the full name kept');
unlike(recorded(), qr/Secret|Hidden|N3w/, 'no password in any argument vector');

# Groups.
my %groups;
ok(Quenra::GetAllLocalGroups('1', \%groups), 'local groups');
is($groups{users}{members}, 1, 'bob is in his primary group');
is($groups{users}{member_0}, 'bob', 'by name');
is($groups{users}{usage_0}, 'User', 'and type');
ok(Quenra::GetAllGlobalGroups('2', \%groups), 'global groups');
ok(!exists $groups{users}{members}, 'no members with option 2');
is($groups{sudo}{group_id}, 27, 'the gid');
my @errors = ('old');
ok(Quenra::SetAccountGlobalGroups('bob', [ 'users', 'sudo' ], \@errors), 'memberships set');
is(scalar(@errors), 0, 'without errors');
ok(Quenra::GetLocalGroup('sudo', '2', \%groups), 'one group');
like($groups{sudo}{member_0}, qr/\\bob$/, 'level 3 member form');
my @mine;
ok(Quenra::GetAccountLocalGroups('bob', \@mine, $error), 'the account\'s groups');
is("@mine", 'sudo users', 'in the file\'s order');
ok(!Quenra::AddUserToGroup('sudo', 'domain', 'bob', $error), 'a bad type');
is($error, 'Type must be Local or Global.', 'and why');
ok(Quenra::DeleteUserFromGroup('sudo', 'LOCAL', 'bob', $error), 'removed');
ok(!Quenra::DeleteUserFromGroup('sudo', 'local', 'bob', $error), 'removed once');
like($error, qr/^Error deleteing bob from sudo: /, 'the kept spelling');
ok(!Quenra::SetAccountLocalGroups('bob', [], \@errors), 'the primary group stays');
like($errors[0], qr/Group=users\): .*\(1374\)$/, 'and why');

# Rights.
my (@rights, @short, @long, @advanced);
is(Quenra::AllUserRights(\@rights, \@short, \@long, \@advanced), 27, 'known rights');
is($advanced[1], '1', 'service logon is advanced');
ok(Quenra::SetAccountRights('bob', [ 'Log on as a service' ], [], $error), 'granted by description');
my @held;
ok(Quenra::GetAccountRights('bob', \@held, $error), 'rights read');
is("@held", 'Service Logon', 'by short name');
my (@domains, @accounts, @types);
is(Quenra::EnumerateAccountsWithUserRight('', 'SeServiceLogonRight', \@domains, \@accounts, \@types), 1, 'holders');
is("@accounts @types", 'bob User', 'bob holds it');
# A server name with a NUL byte names no computer: the system would read it
# only up to the NUL, as this computer.
is(Quenra::EnumerateAccountsWithUserRight('elsewhere', 'SeServiceLogonRight', \@domains, \@accounts, \@types), 0,
    'no holders on another computer');
is(Quenra::EnumerateAccountsWithUserRight("\0elsewhere", 'SeServiceLogonRight', \@domains, \@accounts, \@types), 0,
    'nor on a server named with a NUL byte');
is("@accounts", '', 'none listed');
my %full;
is(Quenra::AllUserRightsFull(\%full), 27, 'all rights with holders');
is($full{SeServiceLogonRight}{account_0}, 'bob', 'the holder');
# The rights are held by a SID made from the uid, and the next account
# created takes the uid a deleted one had: the rights go with the account.
sub uid_of {
    my ($account) = @_;
    open(my $passwd, '<', "$root/etc/passwd") or die "passwd: $!";
    my ($uid) = map { (split /:/)[2] } grep { /^\Q$account\E:/ } <$passwd>;
    close($passwd);
    return $uid;
}
is(Quenra::CreateUserAccountLevel1('fred', 'Secret:1', '', '', '', 'Normal', []), 1, 'an account to delete');
ok(Quenra::SetAccountRights('fred', [ 'Log on as a service', 'Log on as a batch job' ], [], $error), 'with rights');
my $freds = uid_of('fred');
is(Quenra::DeleteUserAccountEx('fred', $error), 1, 'deleted with its rights');
is(Quenra::CreateUserAccountLevel1('gina', 'Secret:1', '', '', '', 'Normal', []), 1, 'the next account');
is(uid_of('gina'), $freds, 'takes the deleted account\'s uid');
ok(!Quenra::GetAccountRights('gina', \@held, $error), 'and holds none of its rights');
is(Quenra::EnumerateAccountsWithUserRight('', 'SeServiceLogonRight', \@domains, \@accounts, \@types), 1,
    'the right\'s holders');
is("@accounts", 'bob', 'are the accounts granted it');
is(Quenra::DeleteUserAccountEx('gina', $error), 1, 'gina deleted');
my ($domain, $name, $type) = ('x', 'x', 'x');
is(Quenra::WorldSIDToName($domain, $name, $type, $error), 1, 'the world group');
is("$domain|$name|$type", '|Everyone|WellKnownGroup', 'named');

# Audit and account policy.
ok(Quenra::SetAuditedEvent('', 'Logon/Logoff', 'Failure'), 'failed logons audited');
ok(Quenra::SetAuditMode('', 'enable'), 'auditing on');
my ($mode, @names, @success, @failure);
ok(Quenra::GetAuditedEvents('', $mode, \@names, \@success, \@failure), 'audit policy read');
is("$mode $names[1] [$success[1]] [$failure[1]]", 'Enabled Logon/Logoff [] [1]', 'as set');
my @out = ('') x 5;
ok(!Quenra::GetAuditLogSettings('', @out), 'no audit log of that kind');
is(Quenra::SetNTPolicy([ 'min_passwd_len', 'lockout_threshold' ], [ '8', '5' ], $error), 1, 'policy written');
is($error, 'None', 'no failure');
my @policy = ('') x 8;
is(Quenra::GetNTPolicy(@policy), 1, 'policy read');
is("$policy[0] $policy[1] $policy[7]", '8 4294967295 5', 'as written');
# A number past 32 bits is the largest there is, not the number of its low
# bits (4294967301 is not 5 attempts).
is(Quenra::SetNTPolicy([ 'lockout_threshold' ], [ '4294967301' ], $error), 1, 'a threshold past 32 bits');
is(Quenra::GetNTPolicy(@policy), 1, 'policy read back');
is($policy[7], 4294967295, 'the largest threshold');
is(Quenra::SetNTPolicy([ 'lockout_threshold' ], [ '5' ], $error), 1, 'the threshold again');
# Days past what 32 bits of seconds hold read as no limit, also where the
# seconds would pass 64 bits.
for my $days ('50000', '200000000000000') {
    put('>', 'etc/login.defs', "PASS_MAX_DAYS\t99999\nPASS_MIN_DAYS\t$days\n");
    is(Quenra::GetNTPolicy(@policy), 1, "policy read with $days days");
    is($policy[2], 4294967295, "$days days are no limit");
}
put('>', 'etc/login.defs', "PASS_MAX_DAYS\t99999\nPASS_MIN_DAYS\t0\n");
ok(Quenra::GetOSVersion() > 0, 'the kernel major');

# Dial-in: no remote access library here.
my %ras;
ok(!Quenra::GetRasInfo([ 'bob' ], \%ras), 'no dial-in library');
is(scalar(keys %ras), 0, 'nothing stored');
ok(!Quenra::SetRasUserInfo('bob', 1, 0, 0, 1, '555', $error), 'nothing written');
is($error, 'Cannot load library rassapi.dll', 'and why');

# File security through setfacl.
my $file = "$root/home/secured";
open(my $secured, '>', $file) or die "secured: $!";
close($secured);
chmod(0600, $file);
Quenra::GetAccountInfo([ 'bob' ], \%info);
# The uid: setfacl resolves names among the machine's own accounts.
system('setfacl', '-m', "u:$info{bob}{user_id}:r", $file) == 0 or die 'setfacl failed';
my $security = 'old';
is(Quenra::GetFileSecurity($file, $security), 1, 'file security');
like($security, qr/Allow=\(bob, R\)/, 'the named user of the ACL');
$security = 'kept';
is(Quenra::GetFileSecurity("$root/missing", $security), 0, 'a missing file');
is($security, 'kept', 'keeps the output');
is(Quenra::GetFileSecurity("$file\0.txt", $security), 0, 'a path with a NUL byte names no file, not the file before it');
is($security, 'kept', 'and keeps the output');
# The security privilege (CAP_AUDIT_CONTROL) is on only for the read: a
# script that runs with it off has it off again, whether the file is found.
use constant CAP_AUDIT_CONTROL => 30;
for my $case ([ 'a file', $file ], [ 'a missing file', "$root/missing" ]) {
    my ($name, $path) = @$case;
    is(capability_after_without(CAP_AUDIT_CONTROL, sub { Quenra::GetFileSecurity($path, $security) }), 0,
        "the security of $name leaves the security privilege off, as it was");
}
# A file name is read as the file functions read it: a name held as the
# system holds it (here its lone byte 0xE9, as a folder listing gives it),
# and a name the system holds in UTF-8, given with "é" as its ANSI byte or
# upgraded: [ given as, name, name on disk ].
$upgraded = "caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'the bytes of a name not in UTF-8', "caf\xE9", "caf\xE9" ],
    [ 'an ANSI byte of a name in UTF-8', "caf\xE9", "caf\xC3\xA9" ], [ 'upgraded', $upgraded, "caf\xC3\xA9" ]) {
    my ($given, $name, $on_disk) = @$case;
    open(my $named, '>', "$root/home/$on_disk") or die "$on_disk: $!";
    close($named);
    is(Quenra::GetFileSecurity("$root/home/$name", $security), 1, "the security of a file named by $given");
    unlink("$root/home/$on_disk");
}

# Dates of days whose seconds pass 64 bits read as the farthest there are.
{
    put('>>', 'etc/passwd', "far:x:1900:100::/home/far:/bin/sh\n");
    put('>>', 'etc/shadow', "far:*:200000000000000:0:99999:7::200000000000000:\n");
    my %far;
    is(Quenra::GetAccountInfoEx([ 'far' ], 'RAW_DATES', \%far), 1, 'far dates read');
    is("$far{far}{acct_expires} $far{far}{password_age}", '4294967294 00:00:00', 'expiring last, changed later');
    put('>>', 'etc/passwd', "later:x:1901:100::/home/later:/bin/sh\n");
    put('>>', 'etc/shadow', "later:*:9223372036854775807:0:30:7:::\n");
    is(Quenra::GetAccountInfo([ 'later' ], \%far), 1, 'the last day read');
    is($far{later}{password_expired}, 0, 'a password changed on the last day has not aged');
    # Ages past 2^31 seconds: a change on the farthest day of the past, and one in 1942.
    put('>>', 'etc/passwd', "long:x:1902:100::/home/long:/bin/sh\n");
    put('>>', 'etc/shadow', "long:*:-200000000000000:0:99999:7:::\n");
    put('>>', 'etc/passwd', "old:x:1903:100::/home/old:/bin/sh\n");
    put('>>', 'etc/shadow', "old:*:-10000:0:99999:7:::\n");
    my $before = int((time() + 864000000) / 86400);
    is(Quenra::GetAccountInfo([ 'long', 'old' ], \%far), 2, 'long-changed passwords read');
    is($far{long}{password_age}, '49710 06:28:14', 'the longest age, in days');
    my ($days) = $far{old}{password_age} =~ /^(\d+) \d\d:\d\d:\d\d$/;
    ok(defined($days) && $days >= $before && $days <= $before + 1, "the days since 1942: $far{old}{password_age}");
}

# No call leaks.
no_leaks_ok { my %h; Quenra::GetAccountInfo([ 'bob' ], \%h) } 'GetAccountInfo';
no_leaks_ok { my %h; Quenra::GetAllLocalGroups('1', \%h) } 'GetAllLocalGroups';
no_leaks_ok { my $e; Quenra::SetAccountFlagEx('ghost', 'enable', $e) } 'SetAccountFlagEx';

done_testing();
