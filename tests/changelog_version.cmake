# Fails unless the first entry of CHANGELOG (Debian's format) is for
# VERSION: a release must not ship a changelog that stops at the one before.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT first MATCHES "^tagwrt \\(${version_pattern}\\) ")
  message(FATAL_ERROR
    "${CHANGELOG}: the first entry is not for version ${VERSION}: ${first}\n"
    "Add one (dch -v ${VERSION}) or change project() in CMakeLists.txt.")
endif()
