# The processors tagwrt is built for, each under every name the tools give
# it: CMake's (CMAKE_SYSTEM_PROCESSOR, as a pattern), Debian's and RPM's.
# A new processor is a row here; the build (its block ways), the packages
# and the release read these.
#   name     CMake                     Debian  RPM
set(TAGWRT_PROCESSOR_TABLE
    "x86_64  ^(x86_64|AMD64|amd64)$   amd64   x86_64"
    "aarch64 ^(aarch64|arm64|ARM64)$ arm64   aarch64"
    "s390x   ^s390x$                  s390x   s390x")

# TAGWRT_PROCESSOR, TAGWRT_PROCESSOR_DEBIAN and TAGWRT_PROCESSOR_RPM for the
# processor the build is for (which may be another than the host's); all
# three empty for one that is not in the table.
set(TAGWRT_PROCESSOR "")
set(TAGWRT_PROCESSOR_DEBIAN "")
set(TAGWRT_PROCESSOR_RPM "")
foreach(row IN LISTS TAGWRT_PROCESSOR_TABLE)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 1 pattern)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "${pattern}")
    list(GET row 0 TAGWRT_PROCESSOR)
    list(GET row 2 TAGWRT_PROCESSOR_DEBIAN)
    list(GET row 3 TAGWRT_PROCESSOR_RPM)
    break()
  endif()
endforeach()
