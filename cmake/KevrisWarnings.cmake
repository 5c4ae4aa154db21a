# Per-target warnings; -Werror only when KEVRIS_WERROR is on (CI turns it on).
function(kevris_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KEVRIS_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wpedantic
      $<$<BOOL:${KEVRIS_WERROR}>:-Werror>
      # GCC 12 at -O3 warns about std::string's own memcpy in literal + string (GCC bug 105329).
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
  endif()
endfunction()
