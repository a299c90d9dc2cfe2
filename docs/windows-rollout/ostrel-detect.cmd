@echo off
rem Detection script of a configuration rollout to Windows machines: compares this machine's
rem ostrel configuration with a registration file, and changes nothing.
rem   ostrel-detect.cmd [FILE]
rem Exit status: 0 when the machine has what the file holds, 1 when it differs (then run
rem ostrel-remediate.cmd with the same file), 2 when it cannot tell (the file or the registry
rem cannot be read; the reason is on standard error). What would change is on standard output.
rem Without FILE the file below is compared: change OSTREL_FILE to where yours lies.
setlocal
set "OSTREL_FILE=\\server\share\ostrel\ostrel.reg"
if not "%~1"=="" set "OSTREL_FILE=%~1"

rem ostrel-config.exe as the installer package puts it, on 64-bit and 32-bit Windows; else PATH.
set "OSTREL_CONFIG=%ProgramFiles(x86)%\OstrelAdmin\ostrel-config.exe"
if not exist "%OSTREL_CONFIG%" set "OSTREL_CONFIG=%ProgramFiles%\OstrelAdmin\ostrel-config.exe"
if not exist "%OSTREL_CONFIG%" set "OSTREL_CONFIG=ostrel-config.exe"

"%OSTREL_CONFIG%" diff "%OSTREL_FILE%"
exit /b %ERRORLEVEL%
