# The stand-in REST thermal camera: a library the tests link, and the tool `fakefotric` that serves it
# on a loopback address beside the running monitor.
add_library(fakefotriccamera STATIC ${CMAKE_SOURCE_DIR}/tools/fakefotric/fakefotriccamera.cpp
            ${CMAKE_SOURCE_DIR}/tools/fakefotric/fakefotriccamera.h)
target_include_directories(fakefotriccamera PUBLIC ${CMAKE_SOURCE_DIR}/tools/fakefotric)
target_link_libraries(fakefotriccamera PUBLIC monitor)
add_executable(fakefotric ${CMAKE_SOURCE_DIR}/tools/fakefotric/main.cpp
               ${CMAKE_SOURCE_DIR}/tools/fakefotric/thermaldemo.cpp)
target_link_libraries(fakefotric PRIVATE fakefotriccamera)
