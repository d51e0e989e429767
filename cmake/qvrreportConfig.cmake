# Package configuration of qvrreport. The library links libxml2 and SQLite;
# a static build passes them on to the host, so they are found here first.
include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
if(NOT TARGET PkgConfig::LIBXML2)
  pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
endif()
find_dependency(SQLite3)
include(${CMAKE_CURRENT_LIST_DIR}/qvrreportTargets.cmake)
