# The exporter program of the data export, built into the working-folder template at the path the monitor
# starts it from.
add_executable(temperature_export ${CMAKE_SOURCE_DIR}/tools/temperatureexport/temperature_export.cpp)
target_link_libraries(temperature_export PRIVATE monitor)
set_target_properties(temperature_export PROPERTIES
    OUTPUT_NAME temperature_export.exe
    RUNTIME_OUTPUT_DIRECTORY ${WORKDIR_TEMPLATE}/vexa_net/export_temperature)
