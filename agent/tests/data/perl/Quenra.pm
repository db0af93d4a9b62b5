package Quenra;
# A stand-in for the agent module, for the agent's tests: the scripts of the
# tests load it from the configured module folder.
use strict;
use warnings;

sub GetOSVersion { return "Linux (stand-in)"; }

sub Hello {
    my ($name) = @_;
    return "Hello $name from the stand-in module";
}

1;
