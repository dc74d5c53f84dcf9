# Pictures of the simulated cameras (an empty mould and one with a part left in it, per camera) for
# the working folder, so the manual triggers show the system at work on a machine without cameras.
add_executable(makesimulatedpictures ${CMAKE_SOURCE_DIR}/tools/simulatedpictures/makesimulatedpictures.cpp)
target_link_libraries(makesimulatedpictures PRIVATE Qt5::Gui)
set(SIMULATED_PICTURES
    ${WORKDIR_TEMPLATE}/cammer15/template0.bmp ${WORKDIR_TEMPLATE}/cammer15/template1.bmp
    ${WORKDIR_TEMPLATE}/cammer25/template0.bmp ${WORKDIR_TEMPLATE}/cammer25/template1.bmp)
add_custom_command(OUTPUT ${SIMULATED_PICTURES}
                   COMMAND makesimulatedpictures ${WORKDIR_TEMPLATE}
                   DEPENDS makesimulatedpictures
                   COMMENT "Simulated camera pictures"
                   VERBATIM)
add_custom_target(simulated_camera_pictures ALL DEPENDS ${SIMULATED_PICTURES})
# The tests read them through the library's targets.
add_dependencies(monitor simulated_camera_pictures)
