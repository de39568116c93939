# Files the program directory gets from the build: the sample chart, the user
# guide program and its data file. Targets join as they are written.
add_custom_target(program_files)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/progfiles)
