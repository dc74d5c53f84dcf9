# English translation of the tr() texts: lrelease compiles translations/tr_en.ts into the working
# folder's Translator/tr_en.qm, which start-up installs when the display language is English.
find_package(Qt5 5.15 REQUIRED COMPONENTS LinguistTools)
set(MONITOR_TR_EN_TS ${CMAKE_SOURCE_DIR}/translations/tr_en.ts)
set(MONITOR_TR_EN_QM ${WORKDIR_TEMPLATE}/Translator/tr_en.qm)
add_custom_command(
  OUTPUT ${MONITOR_TR_EN_QM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WORKDIR_TEMPLATE}/Translator
  COMMAND Qt5::lrelease -silent ${MONITOR_TR_EN_TS} -qm ${MONITOR_TR_EN_QM}
  DEPENDS ${MONITOR_TR_EN_TS}
  COMMENT "Compiling the English translation"
  VERBATIM)
add_custom_target(translations ALL DEPENDS ${MONITOR_TR_EN_QM})
