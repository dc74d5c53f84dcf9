# Read by cpack before it makes a package. The Debian package's Depends names the libraries the binaries
# link only when dpkg-shlibdeps (and file, which CPack asks which files are binaries) can be run: without
# them CPack would still make the package, with the few hand-written Depends alone, and the program would
# not start on a panel that has never built it. So the package step stops and says what to install.
# Both are looked for where CPack runs them from, the PATH.
cmake_policy(SET CMP0109 NEW)  # a file that cannot be run is no program
if(CPACK_GENERATOR STREQUAL "DEB")
  set(missing "")
  find_program(MONITOR_PACKAGE_SHLIBDEPS dpkg-shlibdeps NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
  if(NOT MONITOR_PACKAGE_SHLIBDEPS)
    list(APPEND missing dpkg-dev)
  endif()
  find_program(MONITOR_PACKAGE_FILE file NO_CACHE NO_DEFAULT_PATH PATHS ENV PATH)
  if(NOT MONITOR_PACKAGE_FILE)
    list(APPEND missing file)
  endif()
  if(missing)
    list(JOIN missing " " names)
    message(FATAL_ERROR "The Debian package names the libraries the program needs through dpkg-shlibdeps "
                        "(Debian package dpkg-dev) and file; without them it would start on no panel. "
                        "Install them first: apt-get install ${names}")
  endif()
endif()
