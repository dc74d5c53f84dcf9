# Pictures the working folder ships from the project's own sources: the help viewer's pages ("help/" in
# Simplified Chinese, "help-en/" for every other language), drawn from resources/help/*.txt, and the side
# menu's logo "logo/logo.png".
add_executable(makehelppages ${CMAKE_SOURCE_DIR}/tools/helppages/makehelppages.cpp)
target_link_libraries(makehelppages PRIVATE Qt5::Gui)

set(help_outputs)
foreach(language zh en)
  if(language STREQUAL "zh")
    set(folder ${WORKDIR_TEMPLATE}/help)
  else()
    set(folder ${WORKDIR_TEMPLATE}/help-${language})
  endif()
  set(source ${CMAKE_SOURCE_DIR}/resources/help/help-${language}.txt)
  # One stamp a folder: the page count follows the source.
  set(stamp ${CMAKE_BINARY_DIR}/help-${language}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:makehelppages> ${source} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS makehelppages ${source}
    COMMENT "Drawing the help pages of ${source}"
    VERBATIM)
  list(APPEND help_outputs ${stamp})
endforeach()
add_custom_target(helppages ALL DEPENDS ${help_outputs})

monitor_picture_list(${CMAKE_SOURCE_DIR}/resources/logo.txt ${WORKDIR_TEMPLATE}/logo LOGO)
monitor_render_pictures(${CMAKE_SOURCE_DIR}/resources/logo.txt ${WORKDIR_TEMPLATE}/logo "${LOGO_OUTPUTS}"
                        "${LOGO_SOURCES}")
add_custom_target(logopicture ALL DEPENDS ${LOGO_OUTPUTS})
