@echo off
rem Remediation script of a configuration rollout to Windows machines: imports a registration
rem file into this machine's ostrel configuration (needs administrator rights; computer
rem start-up scripts and scheduled tasks can run it as SYSTEM).
rem   ostrel-remediate.cmd [FILE]
rem The import merges each list of the file into the machine's list and saves only the lists
rem that change; running it again changes nothing. Exit status: 0 when it succeeded, 2 when it
rem failed (the reason is on standard error).
rem Without FILE the file below is imported: change OSTREL_FILE to where yours lies.
setlocal
set "OSTREL_FILE=\\server\share\ostrel\ostrel.reg"
if not "%~1"=="" set "OSTREL_FILE=%~1"

rem ostrel-config.exe as the installer package puts it, on 64-bit and 32-bit Windows; else PATH.
set "OSTREL_CONFIG=%ProgramFiles(x86)%\OstrelAdmin\ostrel-config.exe"
if not exist "%OSTREL_CONFIG%" set "OSTREL_CONFIG=%ProgramFiles%\OstrelAdmin\ostrel-config.exe"
if not exist "%OSTREL_CONFIG%" set "OSTREL_CONFIG=ostrel-config.exe"

"%OSTREL_CONFIG%" import "%OSTREL_FILE%"
exit /b %ERRORLEVEL%
