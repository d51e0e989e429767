# Configures the subproject host in a build directory of its own, builds it
# and runs it; any step that fails stops the script with an error, which
# fails the test that runs it. Run with cmake -P and these variables:
#   HOST_SOURCE_DIR   this folder
#   HOST_BINARY_DIR   where the host is built (emptied first)
#   QVR_SOURCE_DIR    the library's source tree
#   GENERATOR         the generator of the build that runs the test
#   LIBXML2_PREFIX    where that build found libxml2, which the host's
#                     pkg-config then looks in first
# The build goes through `cmake --build`, so a parallel limit the user set
# in CMAKE_BUILD_PARALLEL_LEVEL reaches the build tool; ctest's own
# --build-and-test starts it with no limit.
cmake_minimum_required(VERSION 3.20)

foreach(variable HOST_SOURCE_DIR HOST_BINARY_DIR QVR_SOURCE_DIR GENERATOR LIBXML2_PREFIX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_and_run.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed: ${result}")
  endif()
endfunction()

# A fresh directory each run: nothing left from an earlier configuration
# (another generator, another library tree) can hide a failure.
file(REMOVE_RECURSE "${HOST_BINARY_DIR}")

run_step("Configuring the host"
  "${CMAKE_COMMAND}" -S "${HOST_SOURCE_DIR}" -B "${HOST_BINARY_DIR}" -G "${GENERATOR}"
  "-DQVR_SOURCE_DIR=${QVR_SOURCE_DIR}" "-DCMAKE_PREFIX_PATH=${LIBXML2_PREFIX}" -DCMAKE_BUILD_TYPE=None
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
run_step("Building the host"
  "${CMAKE_COMMAND}" --build "${HOST_BINARY_DIR}" --config None)

# A multi-configuration generator puts the program in a folder named after
# the configuration.
foreach(candidate "${HOST_BINARY_DIR}/subproject_host" "${HOST_BINARY_DIR}/None/subproject_host")
  if(EXISTS "${candidate}")
    set(host "${candidate}")
    break()
  endif()
endforeach()
if(NOT DEFINED host)
  message(FATAL_ERROR "subproject_host was not found in ${HOST_BINARY_DIR}")
endif()
run_step("Running the host" "${host}")
