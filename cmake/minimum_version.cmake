# The README's set-up commands run this first (cmake -P), so that a CMake
# older than the project needs says so, before it meets presets it cannot
# read. The version is the one CMakeLists.txt asks for.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt line
     REGEX "^cmake_minimum_required" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+\\.[0-9]+" version "${line}")
cmake_minimum_required(VERSION ${version})
