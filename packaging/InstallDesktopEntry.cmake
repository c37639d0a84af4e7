# Installs the desktop entry with Exec naming the installed binary by its full path, so the menu
# starts the game whether or not the prefix's bin/ is on PATH (~/.local/bin often is not in a
# desktop session). The prefix is known only now: `cmake --install --prefix` may name another
# than the build's.
#
# In: SCRATCH_DESKTOP_TEMPLATE (the entry, with @SCRATCH_EXEC@), SCRATCH_DESKTOP_STAGED (where
# to write the filled-in copy), SCRATCH_BINDIR and SCRATCH_APPLICATIONS_DIR (relative to the
# prefix, or absolute), CMAKE_INSTALL_PREFIX. Run by cmake_install.cmake, or with -P.

foreach(dir SCRATCH_BINDIR SCRATCH_APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(binary "${SCRATCH_BINDIR}/scratchgame")

if(binary MATCHES "[\n\r\t]")
  message(FATAL_ERROR "A desktop entry cannot start a binary whose path holds a line break or tab: ${binary}")
endif()
# The Exec rules: a path with anything but plain characters is quoted, and inside the quotes ", `, $
# and \ take a backslash; % starts a field code, so a literal one is doubled.
set(exec "${binary}")
if(exec MATCHES "[^A-Za-z0-9/._+,:@=%-]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# And the value is a string, whose own escape rule doubles every backslash once more.
string(REPLACE "\\" "\\\\" SCRATCH_EXEC "${exec}")

configure_file("${SCRATCH_DESKTOP_TEMPLATE}" "${SCRATCH_DESKTOP_STAGED}" @ONLY)
get_filename_component(entry "${SCRATCH_DESKTOP_TEMPLATE}" NAME)
file(INSTALL DESTINATION "${SCRATCH_APPLICATIONS_DIR}" TYPE FILE FILES "${SCRATCH_DESKTOP_STAGED}"
  RENAME "${entry}")
