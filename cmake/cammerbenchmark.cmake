# Speed of the detection engine over one and eight cameras (Google Benchmark): built with the tests
# (tests_and_benchmarks), run by hand (build/bench_cammer); not a CTest test.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_cammer ${CMAKE_SOURCE_DIR}/benchmarks/vision/bench_cammer.cpp)
  target_link_libraries(bench_cammer PRIVATE testsupport benchmark::benchmark)
else()
  message(STATUS "Google Benchmark not found: bench_cammer is not built")
endif()
