# The developer tool that makes a fresh working folder a demonstration of the cycle on the simulated
# cameras (cavity templates and defect ROIs); scripts/run.sh runs it on a new folder.
add_executable(makesimulateddemo ${CMAKE_SOURCE_DIR}/tools/simulateddemo/makesimulateddemo.cpp)
target_link_libraries(makesimulateddemo PRIVATE monitor)
