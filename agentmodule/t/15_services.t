# Services through a stand-in of systemctl that answers from canned texts
# and records its calls, and units written into a private unit folder.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Test::More;
use Test::LeakTrace;

my $folder;
BEGIN {
    $folder = tempdir(CLEANUP => 1);
    mkdir("$folder/units") or die $!;
    $ENV{TARNWELL_SYSTEMD_UNIT_DIR} = "$folder/units";
    $ENV{TARNWELL_SYSTEMCTL} = "$folder/systemctl";
}
use Quenra;

sub write_file {
    my ($name, $text) = @_;
    open(my $file, '>', "$folder/$name") or die "$name: $!";
    print $file $text;
    close($file);
}
write_file('list', "cron.service loaded active running Cron daemon\n"
    . "ssh.service loaded activating start Secure Shell\nweb.service loaded active running Web server\n");
write_file('show-cron', "LoadState=loaded\nDescription=Cron daemon\nActiveState=active\nSubState=running\n"
    . "ExecMainStatus=0\nExecStart={ path=/usr/sbin/cron ; argv[]=/usr/sbin/cron -f ; }\nUnitFileState=enabled\n"
    . "Requires=\nUser=\nRequiredBy=web.service\nWantedBy=\n");
write_file('show-web', "LoadState=loaded\nDescription=Web server\nActiveState=active\nSubState=running\n"
    . "ExecMainStatus=0\nRequiredBy=\nWantedBy=\n");
write_file('show-gone', "LoadState=not-found\nActiveState=inactive\nSubState=dead\n");
# Like systemctl, the stand-in reads every word before "--" that begins
# with "-" as an option: -h prints the help and succeeds. The unit is the
# last word.
write_file('systemctl', <<"SCRIPT");
#!/bin/sh
folder='$folder'
for word; do
    [ "\$word" = -- ] && break
    case "\$word" in -h*|-H*) echo "\$*" >> "\$folder/calls"; echo 'systemctl [OPTIONS...] COMMAND ...'; exit 0 ;; esac
done
for word; do unit=\${word%.service}; done
case "\$1" in
list-units) cat "\$folder/list" ;;
# Like systemctl, show takes a unit name with *, ? or [ as a pattern over the
# loaded units: the properties of every unit it matches, a block each.
show) found=
      for file in "\$folder"/show-\$unit; do
          grep -q '^LoadState=loaded' "\$file" 2>/dev/null && { cat "\$file"; echo; found=1; }
      done
      [ -n "\$found" ] || cat "\$folder/show-gone" ;;
*) echo "\$*" >> "\$folder/calls"
   if [ "\$1" = stop ]; then
       [ -f "\$folder/show-\$unit" ] && sed -i 's/^ActiveState=active/ActiveState=inactive/' "\$folder/show-\$unit"; fi ;;
esac
SCRIPT
chmod(0755, "$folder/systemctl") or die $!;

sub calls {
    my $text = '';
    if (open(my $file, '<', "$folder/calls")) { local $/; $text = <$file> }
    unlink("$folder/calls");
    return $text;
}

my %services = (stale => 1);
ok(Quenra::EnumServicesStatus('', '', 0, '', \%services), 'services listed');
is(join(' ', sort keys %services), 'cron ssh web', 'by name');
is($services{cron}{current_state}, 'Running', 'running');
is($services{cron}{controls_accepted}, 'Stop Shutdown ', 'stop and shutdown');
is($services{ssh}{current_state}, 'Pending', 'start pending');
is($services{cron}{service_type}, 'Own process', 'type');
ok(Quenra::EnumServicesStatus('', '', 0, 'CRO', \%services), 'filtered');
is(join(' ', keys %services), 'cron', 'in any case');
ok(Quenra::EnumServicesStatus('', '', 0, 'nothing', \%services), 'services, none kept');
is(scalar(keys %services), 0, 'an empty hash');
ok(!Quenra::EnumServicesStatusEx('', '', 0, 0, '', \%services), 'no type asked');
ok(Quenra::EnumServicesStatusEx('', '', 0, 1, '', \%services), 'Win32 services');
ok(!Quenra::EnumServicesStatus('faraway', '', 0, '', \%services), 'another computer');

my %config;
ok(Quenra::QueryServiceConfig('', '', 'cron', \%config), 'configuration');
is($config{binary_path_name}, '/usr/sbin/cron -f', 'command line');
is($config{start_type}, 'Automatic', 'enabled');
ok(!Quenra::QueryServiceConfig('', '', 'gone', \%config), 'no such service');
is(scalar(keys %config), 0, 'the hash emptied');

my $error = 'old';
ok(Quenra::SetServiceStatusEx('', '', 'cron', 'Stop', $error), 'stopped');
is($error, 'OK', 'OK');
is(calls(), "stop --no-block -- web.service\nstop --no-block -- cron.service\n", 'the dependent first');
ok(!Quenra::SetServiceStatusEx('', '', 'cron', 'pause', $error), 'no pause');
like($error, qr/\(1052\)$/, 'not a control of systemd');
ok(!Quenra::SetServiceStatusEx('', '', 'cron', 'halt', $error), 'no verb');
is($error, 'Unknown option: halt', 'says so');
ok(Quenra::SetServiceStatus('', '', 'cron', 'restart'), 'restart starts the stopped service');
ok(!Quenra::SetServiceStatus('', '', '../etc', 'stop'), 'a hostile name');
is(calls(), "start --no-block -- cron.service\n", 'only the start reached systemctl');

# A name that begins with "-" would be an option of systemctl: refused
# before systemctl runs.
my %help_config;
ok(!Quenra::QueryServiceConfig('', '', '-h', \%help_config), 'a service named -h has no configuration');
is(scalar(keys %help_config), 0, 'none invented');
ok(!Quenra::SetServiceStatusEx('', '', '-Hfaraway', 'stop', $error), 'a service named -H<host>');
like($error, qr/\(123\)$/, 'is an invalid name');
ok(!Quenra::SetServiceStatus('', '', '-h', 'start'), 'not started either');
ok(!Quenra::CreateService('-h', 'x', 'demand', '/usr/bin/sleep', '', $error), 'nor created');
like($error, qr/^CreateService\(\): .*\(123\)$/, 'with the same error');
is(calls(), '', 'systemctl never ran for them');

# systemctl reads *, ? and [ in a unit name as a pattern over the loaded
# units, so a name holding one would act on every service it matches:
# refused before systemctl runs.
for my $pattern ('*', 'cro?', '[c]ron', 'c*n') {
    my %pattern_config;
    ok(!Quenra::QueryServiceConfig('', '', $pattern, \%pattern_config), "'$pattern': no configuration");
    is(scalar(keys %pattern_config), 0, "'$pattern': none of another service");
    ok(!Quenra::SetServiceStatusEx('', '', $pattern, 'start', $error), "'$pattern': not started");
    like($error, qr/\(123\)$/, "'$pattern': an invalid name");
    ok(!Quenra::SetServiceStatus('', '', $pattern, 'stop'), "'$pattern': not stopped");
    is(calls(), '', "'$pattern': systemctl started and stopped nothing");
}

ok(Quenra::CreateService('mysvc', 'My service', 'AUTO', '/usr/bin/sleep 1000', '', $error), 'created');
is($error, '', 'no error');
ok(-f "$folder/units/mysvc.service", 'the unit written');
like(calls(), qr/enable mysvc\.service/, 'enabled for automatic start');
ok(!Quenra::CreateService('mysvc', 'Other service', 'demand', '/usr/bin/true', '', $error), 'a name in use');
like($error, qr/^CreateService\(\): .*\(1073\)$/, 'refused as existing');
{
    open(my $unit, '<', "$folder/units/mysvc.service") or die $!;
    local $/;
    like(<$unit>, qr/"\/usr\/bin\/sleep" "1000"/, 'its unit left alone');
}
ok(!Quenra::CreateService('cron', 'x', 'demand', '/usr/bin/true', '', $error), 'a service systemd has elsewhere');
like($error, qr/\(1073\)$/, 'is in use too');
ok(!-e "$folder/units/cron.service", 'and not shadowed');
ok(!Quenra::CreateService('My Service', 'x', 'demand', '/usr/bin/sleep', '', $error), 'not a unit name');
like($error, qr/^CreateService\(\): .*\(123\)$/, 'its error');
ok(!Quenra::CreateService('broken', "x\nExecStartPre=/bin/evil", 'demand', '/usr/bin/sleep', '', $error),
    'a line break in the display name');
like($error, qr/\(123\)$/, 'refused before a unit is written');
ok(!-e "$folder/units/broken.service", 'no unit');
ok(!Quenra::CreateService('relative', 'x', 'demand', 'sleep 1000', '', $error), 'a relative program');
like($error, qr/^CreateService\(\): .*\(87\) - the program must be given by its absolute path: sleep$/, 'is named');
mkdir("$folder/my tools");
ok(Quenra::CreateService('quoted', 'x', 'demand', qq{"$folder/my tools/svc" -d}, '', $error), 'a quoted program');
open(my $unit, '<', "$folder/units/quoted.service") or die "unit: $!";
ok((grep { $_ eq qq{ExecStart="$folder/my tools/svc" "-d"\n} } <$unit>), 'the program path is one word');
ok(!Quenra::CreateService('other', 'x', 'demand', '/usr/bin/sleep', 'cron', $error), 'with a dependency');
like($error, qr/\(50\)$/, 'not supported');
# A display name with "é" as its ANSI byte, the same upgraded, and an emoji:
# the unit holds it in UTF-8: [ service, name given, name held ].
my $upgraded = "Caf\xE9";
utf8::upgrade($upgraded);
for my $case ([ 'bytes', "Caf\xE9", "Caf\xC3\xA9" ], [ 'upgraded', $upgraded, "Caf\xC3\xA9" ],
    [ 'emoji', "Smile\x{1F600}", "Smile\xF0\x9F\x98\x80" ]) {
    my ($service, $given, $held) = @$case;
    ok(Quenra::CreateService($service, "$given service", 'demand', '/usr/bin/sleep 1', '', $error),
        "$service: created with a non-ASCII name");
    open(my $file, '<:raw', "$folder/units/$service.service") or die "unit: $!";
    ok((grep { $_ eq "Description=$held service\n" } <$file>), "$service: the unit holds the name in UTF-8");
    ok(Quenra::SetServiceStatus('', '', $service, 'delete'), "$service: deleted");
}
# A delete names the unit the other calls name: a name the unit folder
# spells otherwise is no service, and the unit of that other name stays.
ok(Quenra::CreateService('my-service', 'Mine', 'demand', '/usr/bin/sleep 1', '', $error), 'a service with a dash');
for my $other ('My Service', 'my_service', 'MY-SERVICE', 'my service.service') {
    ok(!Quenra::SetServiceStatus('', '', $other, 'delete'), "'$other' is not deleted");
    ok(-e "$folder/units/my-service.service", "'$other' leaves my-service");
}
ok(Quenra::SetServiceStatus('', '', 'my-service.service', 'delete'), 'deleted by its unit name');
ok(!-e "$folder/units/my-service.service", 'its unit removed');
ok(Quenra::SetServiceStatus('', '', 'mysvc', 'delete'), 'deleted');
ok(!-e "$folder/units/mysvc.service", 'the unit removed');
calls();

no_leaks_ok { Quenra::EnumServicesStatus('', '', 0, '', \%services) } 'EnumServicesStatus';
no_leaks_ok { Quenra::SetServiceStatusEx('', '', 'cron', 'halt', $error) } 'SetServiceStatusEx';

done_testing();
