# Speed benchmarks of the result services (Google Benchmark): built with the project, run by hand,
# never registered with CTest.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_results ${CMAKE_SOURCE_DIR}/benchmarks/results/bench_results.cpp)
  target_link_libraries(bench_results PRIVATE monitor benchmark::benchmark)
  set_target_properties(bench_results PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
else()
  message(STATUS "Google Benchmark not found: bench_results is not built")
endif()
