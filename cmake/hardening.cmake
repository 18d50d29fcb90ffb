# A release build is hardened the way Debian builds its packages: checked
# string and memory functions, stack protection (and probes against a stack
# that grows into other memory), a position-independent executable, and
# relocations made read-only once bound at start-up.
if(WIN32)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(release "$<CONFIG:Release>")
set(flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
    -fstack-clash-protection)
set(hardened tagwrt_io tagwrt_fast tagwrt_translate tagwrt_driver)
if(TAGWRT_LSP)
  list(APPEND hardened tagwrt_lsp)
endif()
foreach(target IN LISTS hardened TAGWRT_PROGRAMS)
  target_compile_options(${target} PRIVATE "$<${release}:${flags}>")
  set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
endforeach()
foreach(program IN LISTS TAGWRT_PROGRAMS)
  target_link_options(${program} PRIVATE "$<${release}:LINKER:-z,relro,-z,now>")
endforeach()
