# Translations of the tr() texts: lrelease compiles each translations/tr_<language>.ts into the working
# folder's Translator/tr_<language>.qm, which start-up installs when that is the display language.
find_package(Qt5 5.15 REQUIRED COMPONENTS LinguistTools)
set(MONITOR_TRANSLATION_QMS)
# Every file of translations/ is built; core/system/languages.cpp names the file of each language.
file(GLOB MONITOR_TRANSLATION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/tr_*.ts)
foreach(ts ${MONITOR_TRANSLATION_SOURCES})
  get_filename_component(name ${ts} NAME_WE)
  string(REGEX REPLACE "^tr_" "" language ${name})
  set(qm ${WORKDIR_TEMPLATE}/Translator/tr_${language}.qm)
  add_custom_command(
    OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WORKDIR_TEMPLATE}/Translator
    COMMAND Qt5::lrelease -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Compiling the translation tr_${language}"
    VERBATIM)
  list(APPEND MONITOR_TRANSLATION_QMS ${qm})
endforeach()
add_custom_target(translations ALL DEPENDS ${MONITOR_TRANSLATION_QMS})
