# Warnings for every target of the project; third-party headers come in as system headers.
if(MSVC)
  add_compile_options(/W4 /permissive-)
  if(OSTREL_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                      -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  if(OSTREL_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
