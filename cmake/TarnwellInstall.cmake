# tw_install_open_folder(<folder> COMPONENT <component>)
# The install of <component> makes each missing level of <folder> (below the
# prefix, or absolute) open to every user, mode 0755: the programs, the
# module and the libraries in it are for every user, and a level cmake made
# itself would take the installer's umask, under 077 the installer's alone.
# Levels that are there keep their mode. Called before the component's
# install() rules into that folder.
function(tw_install_open_folder folder)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  set(code [=[
set(tw_folder [[@folder@]])
if(NOT IS_ABSOLUTE "${tw_folder}")
  set(tw_folder "${CMAKE_INSTALL_PREFIX}/${tw_folder}")
endif()
set(tw_folder "$ENV{DESTDIR}${tw_folder}")
set(tw_missing "")
while(NOT EXISTS "${tw_folder}")
  list(PREPEND tw_missing "${tw_folder}")
  get_filename_component(tw_folder "${tw_folder}" DIRECTORY)
endwhile()
foreach(tw_level IN LISTS tw_missing)
  file(MAKE_DIRECTORY "${tw_level}")
  file(CHMOD "${tw_level}" PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
]=])
  string(REPLACE "@folder@" "${folder}" code "${code}")
  install(CODE "${code}" COMPONENT ${ARG_COMPONENT})
endfunction()
