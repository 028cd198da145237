# Installs the manual page naming the datadir it is installed under, compressed as the system's
# own pages are. It runs when installing (cmake --install, cpack), where CMAKE_INSTALL_PREFIX is
# the prefix actually used; the build sets SKADA_MANUAL (the page), SKADA_MANUAL_DIR (where to
# write it), SKADA_DATADIR, SKADA_MANDIR (as GNUInstallDirs gives them) and SKADA_GZIP (or empty).
foreach(dir DATADIR MANDIR)
  if(IS_ABSOLUTE "${SKADA_${dir}}")
    set(${dir} "${SKADA_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${SKADA_${dir}}")
  endif()
endforeach()

file(READ "${SKADA_MANUAL}" page)
set(default_line ".ds datadir /usr/share\n")
string(FIND "${page}" "${default_line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SKADA_MANUAL} has no line '.ds datadir /usr/share' to name the datadir in")
endif()
# A backslash in the path would start an escape in the page, and a space would end the
# argument of a macro or break the line: an unbreakable space keeps the path whole.
string(REPLACE "\\" "\\e" roff_datadir "${DATADIR}")
string(REPLACE " " "\\ " roff_datadir "${roff_datadir}")
string(REPLACE "${default_line}" ".ds datadir ${roff_datadir}\n" page "${page}")
file(WRITE "${SKADA_MANUAL_DIR}/skada.1" "${page}")

set(installed "${SKADA_MANUAL_DIR}/skada.1")
if(SKADA_GZIP)
  execute_process(COMMAND "${SKADA_GZIP}" -9 -n -f "${installed}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${installed}")
  endif()
  set(installed "${installed}.gz")
endif()
file(INSTALL "${installed}" DESTINATION "${MANDIR}/man1"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
