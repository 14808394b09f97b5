# Optimised native builds are hardened as Debian builds its packages: what
# dpkg-buildflags gives (the C library checking the sizes of the buffers its
# string and memory calls write to, the stack protector, format strings
# checked, the build's own folder kept out of the binaries), and the stack-
# clash and control-flow protection that it leaves to the compiler's
# defaults on some releases and not on others. PIE is the compiler's
# default; the installed programs also bind every symbol at start-up
# (packaging/). Sanitizer and fuzz builds keep their own instrumentation.
include(CheckCXXCompilerFlag)

function(sarvelina_harden)
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  set(flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
  # The build folder is mapped too (the more specific map wins), so that the
  # binaries come out byte for byte the same whichever folder builds them.
  if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
    list(APPEND flags -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
  endif()
  # Each where the compiler and the processor have it (-fcf-protection is
  # x86's; other processors have their own forms or none).
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "has${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  foreach(flag ${flags})
    add_compile_options($<${optimised}:${flag}>)
  endforeach()
endfunction()

if(native AND NOT SARVELINA_SANITIZE AND NOT SARVELINA_FUZZ)
  sarvelina_harden()
endif()
