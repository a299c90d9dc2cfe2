# Runs the Windows test programs under Wine, each as one test, in a Wine prefix of their own
# that exists only while the tests run. Wine is kept quiet and without windows: no debug
# output, no display, and no offer to install Mono or Gecko. The locale is fixed to C.UTF-8, which
# every Debian system has: Wine takes it for US English, whose ANSI code page is 1252, so that the
# cases about letters beyond ASCII mean the same on every machine, and it names the files of the
# Windows programs in UTF-8, so that a file name beyond ASCII reaches the disk (a locale that the
# system lacks, such as en_US.UTF-8 on a bare Debian, would give file names in ASCII only).
#
# The prefixes are 64-bit (WINEARCH=win64) with Wine's 32-bit part (wine32), in which the 32-bit
# programs run as on 64-bit Windows, in the registry's 32-bit view.
set(OSTREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(OSTREL_WINE_ENVIRONMENT
    WINEPREFIX=${OSTREL_WINE_PREFIX}
    WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml=
    WINEARCH=win64
    LC_ALL=C.UTF-8)

# Adds the fixture `name`: a fresh Wine prefix in `prefix`, made by the test `name`_setup before
# the tests that require the fixture and removed by `name`_cleanup after them, both run without a
# display. ARGN goes to the setup (WinePrefix.cmake).
function(ostrel_add_wine_prefix name prefix environment)
  add_test(NAME ${name}_setup
           COMMAND ${CMAKE_COMMAND} -DACTION=setup -DPREFIX=${prefix} ${ARGN}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WinePrefix.cmake)
  add_test(NAME ${name}_cleanup
           COMMAND ${CMAKE_COMMAND} -DACTION=cleanup -DPREFIX=${prefix}
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WinePrefix.cmake)
  set_tests_properties(${name}_setup PROPERTIES FIXTURES_SETUP ${name})
  set_tests_properties(${name}_cleanup PROPERTIES FIXTURES_CLEANUP ${name})
  set_tests_properties(${name}_setup ${name}_cleanup PROPERTIES
                       ENVIRONMENT "${environment}"
                       ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
endfunction()

ostrel_add_wine_prefix(wine_prefix ${OSTREL_WINE_PREFIX} "${OSTREL_WINE_ENVIRONMENT}")

# Adds the test program `target` as one test run by Wine (the toolchain's emulator) inside the
# prefix; it fails when any of its cases fails.
function(ostrel_add_windows_test target)
  add_test(NAME ${target} COMMAND ${target} --gtest_color=no ${ARGN})
  set_tests_properties(${target} PROPERTIES
                       FIXTURES_REQUIRED wine_prefix
                       ENVIRONMENT "${OSTREL_WINE_ENVIRONMENT}"
                       ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
endfunction()

# The programs that make windows run in a prefix of their own, on a virtual X display of their
# own (xvfb-run): Wine's desktop process belongs to the display of the first program that needs
# it, so they cannot share the prefix of the programs that run without a display.
set(OSTREL_WINE_GUI_PREFIX ${CMAKE_BINARY_DIR}/wine-gui-prefix)
string(REPLACE "${OSTREL_WINE_PREFIX}" "${OSTREL_WINE_GUI_PREFIX}" OSTREL_WINE_GUI_ENVIRONMENT
       "${OSTREL_WINE_ENVIRONMENT}")
ostrel_add_wine_prefix(wine_gui_prefix ${OSTREL_WINE_GUI_PREFIX} "${OSTREL_WINE_GUI_ENVIRONMENT}" -DWINDOWS=ON)

# Adds the window-making test program `target` as one test, run by Wine on a fresh virtual
# display (1024x768, 96 dots per inch) in the prefix above; such programs run one at a time.
function(ostrel_add_windows_gui_test target)
  add_test(NAME ${target}
           COMMAND xvfb-run --auto-servernum --server-args=-screen\ 0\ 1024x768x24\ -dpi\ 96
                   wine $<TARGET_FILE:${target}> --gtest_color=no ${ARGN})
  set_tests_properties(${target} PROPERTIES
                       FIXTURES_REQUIRED wine_gui_prefix
                       RESOURCE_LOCK wine_gui_prefix
                       ENVIRONMENT "${OSTREL_WINE_GUI_ENVIRONMENT}"
                       ENVIRONMENT_MODIFICATION "WAYLAND_DISPLAY=unset:")
endfunction()

# A 32-bit prefix (WINEARCH=win32), as 32-bit Windows is: one registry view, no WOW64. Programs
# given to ostrel_add_windows_test_on_32bit_windows run there once more, as `target`_win32.
set(OSTREL_WINE_WIN32_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix-win32)
string(REPLACE "${OSTREL_WINE_PREFIX}" "${OSTREL_WINE_WIN32_PREFIX}" OSTREL_WINE_WIN32_ENVIRONMENT
       "${OSTREL_WINE_ENVIRONMENT}")
string(REPLACE "WINEARCH=win64" "WINEARCH=win32" OSTREL_WINE_WIN32_ENVIRONMENT
       "${OSTREL_WINE_WIN32_ENVIRONMENT}")
ostrel_add_wine_prefix(wine_prefix_win32 ${OSTREL_WINE_WIN32_PREFIX} "${OSTREL_WINE_WIN32_ENVIRONMENT}")

function(ostrel_add_windows_test_on_32bit_windows target)
  add_test(NAME ${target}_win32 COMMAND ${target} --gtest_color=no ${ARGN})
  set_tests_properties(${target}_win32 PROPERTIES
                       FIXTURES_REQUIRED wine_prefix_win32
                       ENVIRONMENT "${OSTREL_WINE_WIN32_ENVIRONMENT}"
                       ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
endfunction()
