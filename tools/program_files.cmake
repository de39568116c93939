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

# manual.exe, the user guide program, under the name FitLedger starts.
set(MANUAL_EXE ${CMAKE_BINARY_DIR}/progfiles/manual.exe)
add_custom_command(
  OUTPUT ${MANUAL_EXE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:manual> ${MANUAL_EXE}
  DEPENDS manual
  COMMENT "Placing manual.exe"
  VERBATIM)

# FITLEDGR.WAY, the guide's pages, checked and written by mkguide from the
# readable source tools/guide.txt.
set(GUIDE_DATA ${CMAKE_BINARY_DIR}/progfiles/FITLEDGR.WAY)
add_custom_command(
  OUTPUT ${GUIDE_DATA}
  COMMAND mkguide ${CMAKE_SOURCE_DIR}/tools/guide.txt ${GUIDE_DATA}
  DEPENDS mkguide ${CMAKE_SOURCE_DIR}/tools/guide.txt
  COMMENT "Writing FITLEDGR.WAY"
  VERBATIM)
add_custom_target(user_guide ALL DEPENDS ${MANUAL_EXE} ${GUIDE_DATA})
add_dependencies(program_files user_guide)
