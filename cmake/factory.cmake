# The factory parameter set paraGroup/default/ (PARAM.db, SN.db) generated from the record's own defaults,
# and the factory archive "20clearsh.tar.gz" beside it: the same two files, which the factory restore
# hands to the outside installer to put back into the working folder at the next start.
add_executable(makefactoryset ${CMAKE_SOURCE_DIR}/tools/makefactoryset.cpp)
target_link_libraries(makefactoryset PRIVATE monitor)
set(FACTORY_SET_DIR ${WORKDIR_TEMPLATE}/paraGroup/default)
add_custom_command(
  OUTPUT ${FACTORY_SET_DIR}/PARAM.db ${FACTORY_SET_DIR}/SN.db
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:makefactoryset> ${FACTORY_SET_DIR}
  DEPENDS makefactoryset
  COMMENT "Writing the factory parameter set")
add_custom_command(
  OUTPUT ${FACTORY_SET_DIR}/20clearsh.tar.gz
  COMMAND ${CMAKE_COMMAND} -E tar czf 20clearsh.tar.gz PARAM.db SN.db
  WORKING_DIRECTORY ${FACTORY_SET_DIR}
  DEPENDS ${FACTORY_SET_DIR}/PARAM.db ${FACTORY_SET_DIR}/SN.db
  COMMENT "Packing the factory archive"
  VERBATIM)
add_custom_target(factoryset ALL
  DEPENDS ${FACTORY_SET_DIR}/PARAM.db ${FACTORY_SET_DIR}/SN.db ${FACTORY_SET_DIR}/20clearsh.tar.gz)
