# The installed tree: `cmake --install BUILD --prefix PREFIX` puts the program, its library, the exporter
# program, the stand-in of the board GPIO library and the working folder's files under PREFIX. Run paths are
# relative to each binary ($ORIGIN), so the tree runs wherever it is copied and needs nothing of the build
# folder or the source tree. share/mould-monitor/lay-workdir.sh lays a working folder out of it.
set(MONITOR_INSTALL_DATA share/mould-monitor)

set_target_properties(MouldMonitor PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS MouldMonitor RUNTIME DESTINATION bin)
install(TARGETS monitor LIBRARY DESTINATION lib)

# The exporter is started from the working folder's vexa_net/export_temperature/, where the lay-out puts a
# link to this file, so that its run path still finds the library.
set_target_properties(temperature_export PROPERTIES INSTALL_RPATH "$ORIGIN/../../lib")
install(TARGETS temperature_export RUNTIME DESTINATION libexec/mould-monitor)

# The program loads the GPIO library by name through the system's search; the stand-in lives apart, so
# that the board's own library (put into lib/) is the one found on a panel.
install(TARGETS ldio_stub LIBRARY DESTINATION lib/mould-monitor/stubs)

# What the build generated for the working folder (factory set, pictures, help pages, translations),
# without the exporter built into it with the build's run path.
install(DIRECTORY ${WORKDIR_TEMPLATE}/ DESTINATION ${MONITOR_INSTALL_DATA}/workdir
        USE_SOURCE_PERMISSIONS
        PATTERN temperature_export.exe EXCLUDE)
if(EXISTS ${CMAKE_SOURCE_DIR}/workdir)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/workdir/ DESTINATION ${MONITOR_INSTALL_DATA}/workdir USE_SOURCE_PERMISSIONS)
endif()
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/lay-workdir.sh DESTINATION ${MONITOR_INSTALL_DATA})
# The screens' font names served by the packaged CJK font; the README says where it goes on a panel.
install(FILES ${CMAKE_SOURCE_DIR}/resources/fontconfig/30-monitor-cjk-aliases.conf DESTINATION ${MONITOR_INSTALL_DATA})

# A Debian package of the same tree: `cpack --config BUILD/CPackConfig.cmake -G DEB`.
set(CPACK_PACKAGE_NAME mould-monitor)
set(CPACK_PACKAGE_VENDOR "Mould monitor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Camera-based mould monitor for injection-moulding machines")
set(CPACK_PACKAGE_CONTACT "mould-monitor maintainers <root@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/mould-monitor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stops the package step when the tools that name the linked libraries are missing.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packagetools.cmake)
# What the program loads at run time beside the libraries it links: the SQLite driver of Qt, the CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, fonts-wqy-zenhei, fontconfig")
set(CPACK_GENERATOR DEB)
include(CPack)
