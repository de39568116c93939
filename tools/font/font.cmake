# The 8 x 14 CP437 font of the graphics layer, made at build time from the
# console font of console-setup-linux (public domain), through its Unicode table.
# Run as a script: gunzip the font, then run mkfont on it.
#   cmake -DGZ=<font.psf.gz> -DPSF=<work.psf> -DMKFONT=<mkfont> -DOUT=<out.cpp> -P font.cmake
execute_process(COMMAND gzip -dc ${GZ} OUTPUT_FILE ${PSF} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${GZ}")
endif()
# The glyphs the font lacks are named only in a verbose build (VERBOSE is set).
set(verbose)
if(DEFINED ENV{VERBOSE})
  set(verbose --verbose)
endif()
execute_process(COMMAND ${MKFONT} ${verbose} ${PSF} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfont failed on ${PSF}")
endif()
