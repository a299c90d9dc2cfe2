# cmake -DINPUT=<page.1> -DOUTPUT=<file.txt> -P ManualText.cmake: a manual page as plain text
# (ASCII, no hyphenation, no overstriking) with CR LF line ends, to read in Notepad where no
# man is.
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rHY=0 ${INPUT}
                OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff failed on ${INPUT}: ${result}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
