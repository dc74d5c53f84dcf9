# The developer tool that starts a simulated GigE Vision camera on 127.0.0.1 for the run command
# (build/gigesimulator); it uses the tests' simulated camera.
add_executable(gigesimulator ${CMAKE_SOURCE_DIR}/tools/gigesimulator/gigesimulator.cpp)
target_link_libraries(gigesimulator PRIVATE testsupport)
