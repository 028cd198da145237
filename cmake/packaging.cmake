# Installing skada with its manual page and the schema of its JSON records, and the Debian package
# that carries them; on Windows the ZIP to download, with skada.exe, a short Swedish read-me, the
# manual as plain text, the schema and the licence of utf8proc.
include(GNUInstallDirs)

if(WIN32)
  # Everything side by side at the top of the unpacked folder, where a double click finds it.
  install(TARGETS skada RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/LÄSMIG.txt DESTINATION .)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/schema/skada-record.schema.json DESTINATION .)
  # utf8proc is compiled into skada.exe: its licence, which says so, goes with it.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/third_party/utf8proc/LICENSE.md DESTINATION . RENAME utf8proc-LICENSE.md)
  # The manual page cannot be read on Windows: it goes along as text, made by groff as man does,
  # with the page's Windows paths and examples.
  find_program(SKADA_GROFF groff REQUIRED)
  set(manual ${CMAKE_CURRENT_SOURCE_DIR}/man/skada.1)
  add_custom_command(OUTPUT MANUAL.txt
                     COMMAND ${SKADA_GROFF} -k -man -rwindows=1 -Tutf8 -P-cbou ${manual} > MANUAL.txt
                     DEPENDS ${manual}
                     COMMENT "Writing the manual as plain text")
  add_custom_target(manual_text ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/MANUAL.txt)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/MANUAL.txt DESTINATION .)
else()
  # Installed, and so in the Debian package, is the dynamically linked executable where the build
  # makes one beside the static download.
  if(TARGET skada_dynamic)
    install(TARGETS skada_dynamic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    install(TARGETS skada RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  # The manual page names where the schema is: the prefix is known only when installing.
  find_program(SKADA_GZIP gzip)
  install(CODE "set(SKADA_MANUAL \"${CMAKE_CURRENT_SOURCE_DIR}/man/skada.1\")
    set(SKADA_MANUAL_DIR \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(SKADA_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(SKADA_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    set(SKADA_GZIP \"${SKADA_GZIP}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/install_manual.cmake\")")
  # The schema of the --json records, for whoever reads them.
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/schema/skada-record.schema.json DESTINATION ${CMAKE_INSTALL_DATADIR}/skada)
endif()

set(CPACK_PACKAGE_NAME "skada")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Works out what one hit does in a tabletop role-playing game (in Swedish)")
set(CPACK_PACKAGE_CONTACT "skada maintainers <maintainers@users.noreply.example>")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR "ZIP")
else()
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
  # The package's long description, under the summary.
  set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/description)
  # The libraries a dynamically linked build needs are worked out from the executable.
  find_program(SKADA_SHLIBDEPS dpkg-shlibdeps)
  if(SKADA_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # What Debian asks of every package's documentation folder: the copyright of every part, and
  # the changelog, compressed as the system's own are (changelog.gz: this is the makers' own,
  # native, package).
  set(skada_docdir ${CMAKE_INSTALL_DATADIR}/doc/skada)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${skada_docdir})
  if(SKADA_GZIP)
    set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog)
    add_custom_command(OUTPUT changelog.gz
                       COMMAND ${SKADA_GZIP} -9 -n -c ${changelog} > changelog.gz
                       DEPENDS ${changelog}
                       COMMENT "Compressing the Debian changelog")
    add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${skada_docdir})
  endif()
endif()
include(CPack)
