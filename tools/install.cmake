# cmake --install and cpack -G DEB. The layout is fixed, whatever the prefix:
# the program finds its guide program, guide file and sample chart from its own
# place, as ../lib/fitledger and ../share/fitledger.
install(TARGETS fitledger RUNTIME DESTINATION bin)
install(TARGETS manual RUNTIME DESTINATION lib/fitledger)
install(FILES ${SAMPLE_CHART} ${GUIDE_DATA} DESTINATION share/fitledger)
install(FILES ${MAN_PAGE}.gz DESTINATION share/man/man1)
install(FILES ${BASH_COMPLETION} DESTINATION share/bash-completion/completions RENAME fitledger)

# The Debian package: cpack -G DEB in the build folder gives
# fitledger_VERSION_ARCH.deb, its run-time dependencies worked out from the
# binaries. Debian wants a copyright file and a compressed changelog beside them.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/docs/changelog.gz)
add_custom_command(
  OUTPUT ${CHANGELOG_GZ}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/tools/debian/changelog > ${CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${CHANGELOG_GZ})
install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/copyright ${CHANGELOG_GZ} DESTINATION share/doc/fitledger)

set(CPACK_PACKAGE_NAME fitledger)
set(CPACK_PACKAGE_VERSION 1.00)
set(CPACK_PACKAGE_CONTACT "FitLedger developers <fitledger@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal aerobic-exercise log book for the terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "FitLedger keeps a chart per calendar year of daily weight, activity, notes,\nstrategies and aerobic exercises with their aerobic points, on an 80 x 25\ntext screen driven by the keyboard. It shows fourteen-day reviews, graphs\nand monthly reports, and exports and imports charts as CSV from the command\nline.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# More terminal types (kitty, alacritty, ...) than ncurses-base knows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ncurses-term)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
