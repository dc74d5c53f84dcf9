# Translations of the tr() texts: lrelease compiles each translations/tr_<language>.ts into the working
# folder's Translator/tr_<language>.qm, which start-up installs when that is the display language.
find_package(Qt5 5.15 REQUIRED COMPONENTS LinguistTools)
set(MONITOR_TRANSLATION_QMS)
foreach(language en zh_TW ja)
  set(ts ${CMAKE_SOURCE_DIR}/translations/tr_${language}.ts)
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
