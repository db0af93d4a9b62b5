# Installs the module's component into a temporary prefix, under the strict
# umask an administrator may have, then checks that every user may read and
# enter what it made, and runs a script that loads the module from there alone.
string(RANDOM LENGTH 8 suffix)
set(prefix "$ENV{TMPDIR}")
if(NOT prefix)
  set(prefix /tmp)
endif()
set(prefix "${prefix}/tw-quenra-install-${suffix}")
execute_process(COMMAND sh -c "umask 077 && exec \"$@\"" sh
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component agentmodule
  RESULT_VARIABLE installed OUTPUT_QUIET)
execute_process(COMMAND find ${prefix} "(" -type d ! -perm -0055 ")" -o "(" ! -type d ! -perm -0044 ")"
  OUTPUT_VARIABLE closed)
execute_process(COMMAND env -u PERL5LIB ${PERL} -I${prefix}/${MODULE_FOLDER} -MQuenra
                        -e "Quenra::Hello(); print \$INC{'Quenra.pm'}, qq{\\n};"
  RESULT_VARIABLE ran OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${prefix})
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
if(NOT closed STREQUAL "")
  message(FATAL_ERROR "the install made what other users cannot read:\n${closed}")
endif()
if(NOT ran EQUAL 0 OR NOT output STREQUAL "Hello, world!\n${prefix}/${MODULE_FOLDER}/Quenra.pm\n")
  message(FATAL_ERROR "the installed module did not run (${ran}): ${output}${errors}")
endif()
