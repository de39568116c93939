# Files the program directory gets from the build: the sample chart, the user
# guide program and its data file. Targets join as they are written.
add_custom_target(program_files)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/progfiles)

# sample.cht, written by mksample through the program's own chart writer. Part
# of the default build, so the flow tests find it.
set(SAMPLE_CHART ${CMAKE_BINARY_DIR}/progfiles/sample.cht)
add_custom_command(
  OUTPUT ${SAMPLE_CHART}
  COMMAND mksample ${CMAKE_SOURCE_DIR}/tools/sample_chart.txt ${SAMPLE_CHART}
  DEPENDS mksample ${CMAKE_SOURCE_DIR}/tools/sample_chart.txt
  COMMENT "Writing sample.cht"
  VERBATIM)
add_custom_target(sample_chart ALL DEPENDS ${SAMPLE_CHART})
add_dependencies(program_files sample_chart)
