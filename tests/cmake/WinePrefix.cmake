# cmake -DACTION=setup|cleanup -DPREFIX=<folder> [-DWINDOWS=ON] -P WinePrefix.cmake
# setup: makes a fresh Wine prefix in PREFIX and waits until Wine has finished making it. With
#   WINDOWS, the prefix is made for programs that show windows on a virtual display: Wine frames
#   and places its windows itself instead of leaving that to a window manager (the display has
#   none, and Wine would wait for one on every window it hides), and Wine's own fonts ("MS Sans
#   Serif" among them, from Debian's fonts-wine) lie in the prefix's Fonts folder, where this
#   Wine looks for them.
# cleanup: stops the prefix's Wine server and removes the prefix.
if(NOT PREFIX)
  message(FATAL_ERROR "PREFIX is not set")
endif()
set(ENV{WINEPREFIX} ${PREFIX})

if(ACTION STREQUAL "setup")
  if(EXISTS ${PREFIX})
    execute_process(COMMAND wineserver -k RESULT_VARIABLE ignored ERROR_QUIET OUTPUT_QUIET)
    file(REMOVE_RECURSE ${PREFIX})
  endif()
  file(MAKE_DIRECTORY ${PREFIX})
  execute_process(COMMAND wineboot --init RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "wineboot --init failed: ${result}")
  endif()
  if(WINDOWS)
    file(GLOB wine_fonts /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon)
    if(NOT wine_fonts)
      message(FATAL_ERROR "Wine's fonts are missing: install fonts-wine")
    endif()
    file(COPY ${wine_fonts} DESTINATION ${PREFIX}/drive_c/windows/Fonts)
    execute_process(COMMAND wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f
                    RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Cannot set Wine's window management: ${result}")
    endif()
  endif()
  execute_process(COMMAND wineserver -w RESULT_VARIABLE result)
  if(NOT EXISTS ${PREFIX}/system.reg)
    message(FATAL_ERROR "Wine made no registry in ${PREFIX}")
  endif()
elseif(ACTION STREQUAL "cleanup")
  if(EXISTS ${PREFIX})
    execute_process(COMMAND wineserver -k RESULT_VARIABLE ignored ERROR_QUIET OUTPUT_QUIET)
    file(REMOVE_RECURSE ${PREFIX})
  endif()
else()
  message(FATAL_ERROR "ACTION must be setup or cleanup, not '${ACTION}'")
endif()
