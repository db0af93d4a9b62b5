# Unity batches: a target's sources are compiled eight to a unit, so each
# batch parses the shared precompiled header and the project's headers once
# instead of eight times. A file keeps its own helpers in a namespace named
# after the file (CONTRIBUTING.md), so that batch-mates cannot collide.
option(TARNWELL_UNITY_BUILD "Compile library and test sources in unity batches of 8" ON)

# tw_use_unity(<target>): compiles the target's sources in unity batches.
function(tw_use_unity target)
  if(TARNWELL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
