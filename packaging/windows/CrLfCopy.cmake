# cmake -DINPUT=<file> -DOUTPUT=<file> -P CrLfCopy.cmake: copies a text file with LF line ends
# and gives it CR LF line ends, as Notepad before Windows 10 1809 needs them.
file(READ ${INPUT} text)
string(FIND "${text}" "\r" cr)
if(NOT cr EQUAL -1)
  message(FATAL_ERROR "${INPUT} already holds a CR")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
