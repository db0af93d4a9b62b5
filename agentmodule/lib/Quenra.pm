package Quenra;
# The agent scripting module: system functions for the agent's scripts,
# called as Quenra::<name>(...). The functions live in the shared library
# that XSLoader loads from auto/Quenra/.
use strict;
use warnings;

our $VERSION = '0.01';

require XSLoader;
XSLoader::load('Quenra');

1;
