# cmake -DACTION=setup|cleanup -DPREFIX=<folder> [-DOWN_WINDOWS=ON] -P WinePrefix.cmake
# setup: makes a fresh Wine prefix in PREFIX and waits until Wine has finished making it. With
#   OWN_WINDOWS, Wine frames and places its windows itself instead of leaving that to a window
#   manager: a virtual display has none, and Wine would wait for it on every window it hides.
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
  if(OWN_WINDOWS)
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
