# The developer tool that starts a simulated GigE Vision camera on 127.0.0.2 for the run command
# (build/gigesimulator); it compiles the tests' simulated camera itself, so that the run command builds
# none of the other test helpers.
add_executable(gigesimulator ${CMAKE_SOURCE_DIR}/tools/gigesimulator/gigesimulator.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/simulatedgigecamera.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/loopbackalias.cpp)
target_include_directories(gigesimulator PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(gigesimulator PRIVATE MONITOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(gigesimulator PRIVATE Qt5::Core PkgConfig::ARAVIS ${CMAKE_DL_LIBS})
