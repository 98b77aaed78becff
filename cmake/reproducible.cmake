# The same commit gives the same bytes wherever and whenever it is built: the
# source and build folders are mapped to "." in debug information and in
# __FILE__, so that the build ID (a hash of the whole file, debug
# information included) is the same too. Nothing in the program comes from
# the clock or the host. The Debian package takes its file times from
# SOURCE_DATE_EPOCH when that is set (packaging/CMakeLists.txt).
include(CheckCXXCompilerFlag)

check_cxx_compiler_flag(-ffile-prefix-map=/a=. POLYROOT_HAVE_FILE_PREFIX_MAP)
if(POLYROOT_HAVE_FILE_PREFIX_MAP)
  # GCC tries the last mapping first: the longer folder, which may hold the
  # other (build/ inside the sources), goes last.
  set(polyroot_folders "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  string(LENGTH "${CMAKE_SOURCE_DIR}" polyroot_source_length)
  string(LENGTH "${CMAKE_BINARY_DIR}" polyroot_binary_length)
  if(polyroot_source_length GREATER polyroot_binary_length)
    list(REVERSE polyroot_folders)
  endif()
  foreach(folder IN LISTS polyroot_folders)
    add_compile_options(-ffile-prefix-map=${folder}=.)
  endforeach()
else()
  message(STATUS "No -ffile-prefix-map: the build folder's path stays in the debug information")
endif()
