# Files the program directory gets from the build: the sample chart, the user
# guide program and its data file. Targets join as they are written.
add_custom_target(program_files)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/progfiles ${CMAKE_BINARY_DIR}/docs)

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

# manual.exe, the user guide program, under the name FitLedger starts (installed
# under that name too).
set_target_properties(manual PROPERTIES OUTPUT_NAME manual.exe)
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

# The manual page and the bash completion, written by mkclidocs from the
# command line's own table, so they say what fitledger --help says.
# The page is installed compressed, as Debian has manual pages.
set(MAN_PAGE ${CMAKE_BINARY_DIR}/docs/fitledger.1)
set(BASH_COMPLETION ${CMAKE_BINARY_DIR}/docs/fitledger.bash)
add_custom_command(
  OUTPUT ${MAN_PAGE} ${MAN_PAGE}.gz ${BASH_COMPLETION}
  COMMAND mkclidocs man ${MAN_PAGE}
  COMMAND gzip -9nkf ${MAN_PAGE}
  COMMAND mkclidocs completion ${BASH_COMPLETION}
  DEPENDS mkclidocs
  COMMENT "Writing the manual page and the bash completion"
  VERBATIM)
add_custom_target(cli_docs ALL DEPENDS ${MAN_PAGE} ${BASH_COMPLETION})
