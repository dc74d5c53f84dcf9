# Pictures of the widget kit, drawn as SVG below resources/ and rendered to PNG at build time: the
# built-in icons (compiled into the monitor library as Qt resources) and the skin pictures that go into
# the working folder's "images/".
add_executable(svgtopng ${CMAKE_SOURCE_DIR}/resources/render/svgtopng.cpp)
target_link_libraries(svgtopng PRIVATE Qt5::Gui Qt5::Svg)

# Reads a picture list and sets <prefix>_OUTPUTS (PNG files below out_dir), <prefix>_NAMES and
# <prefix>_SOURCES (the SVG files).
function(monitor_picture_list list out_dir prefix)
  # A changed list (a new icon) configures again, so the resource file names every picture.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines REGEX "^[^#]")
  set(outputs)
  set(names)
  set(sources)
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 1 source)
    list(APPEND names ${name})
    list(APPEND outputs ${out_dir}/${name})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/resources/${source}.svg)
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(${prefix}_OUTPUTS ${outputs} PARENT_SCOPE)
  set(${prefix}_NAMES ${names} PARENT_SCOPE)
  set(${prefix}_SOURCES ${sources} PARENT_SCOPE)
endfunction()

function(monitor_render_pictures list out_dir outputs sources)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:svgtopng>
            ${list} ${CMAKE_SOURCE_DIR}/resources ${out_dir}
    DEPENDS svgtopng ${list} ${sources}
    COMMENT "Rendering pictures of ${list}"
    VERBATIM)
endfunction()

# Built-in icons.
set(MONITOR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
monitor_picture_list(${CMAKE_SOURCE_DIR}/resources/icons.txt ${MONITOR_ICON_DIR} ICON)
monitor_render_pictures(${CMAKE_SOURCE_DIR}/resources/icons.txt ${MONITOR_ICON_DIR} "${ICON_OUTPUTS}"
                        "${ICON_SOURCES}")
set(icon_qrc "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(name ${ICON_NAMES})
  string(APPEND icon_qrc "    <file alias=\"${name}\">${MONITOR_ICON_DIR}/${name}</file>\n")
endforeach()
string(APPEND icon_qrc "  </qresource>\n</RCC>\n")
file(WRITE ${CMAKE_BINARY_DIR}/icons.qrc.new "${icon_qrc}")
configure_file(${CMAKE_BINARY_DIR}/icons.qrc.new ${CMAKE_BINARY_DIR}/icons.qrc COPYONLY)
qt5_add_resources(MONITOR_ICON_SOURCES ${CMAKE_BINARY_DIR}/icons.qrc)
set_source_files_properties(${MONITOR_ICON_SOURCES} PROPERTIES SKIP_AUTOGEN ON)
target_sources(monitor PRIVATE ${MONITOR_ICON_SOURCES})

# Skin pictures of the working folder.
monitor_picture_list(${CMAKE_SOURCE_DIR}/resources/skin.txt ${WORKDIR_TEMPLATE}/images SKIN)
monitor_render_pictures(${CMAKE_SOURCE_DIR}/resources/skin.txt ${WORKDIR_TEMPLATE}/images "${SKIN_OUTPUTS}"
                        "${SKIN_SOURCES}")
add_custom_target(skinpictures ALL DEPENDS ${SKIN_OUTPUTS})
