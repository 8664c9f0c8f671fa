# Read by cpack before it builds what the package holds and the tree has not
# built yet (./run.sh builds only the editor): cpack's own build runs one job
# at a time, so it is given one a core unless CMAKE_BUILD_PARALLEL_LEVEL says.
if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} ${cores})
endif()
