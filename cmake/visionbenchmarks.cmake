# Speed benchmarks of the vision models against OpenCV floors measured in the same run (Google Benchmark).
# Built with the tests, run by hand (build/bench_vision); not a CTest test.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_vision ${CMAKE_SOURCE_DIR}/benchmarks/vision/bench_vision.cpp
                              ${CMAKE_SOURCE_DIR}/tests/support/syntheticimages.cpp)
  target_include_directories(bench_vision PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(bench_vision PRIVATE monitor benchmark::benchmark)
else()
  message(STATUS "Google Benchmark not found: bench_vision is not built")
endif()
