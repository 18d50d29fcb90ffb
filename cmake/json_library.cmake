# The JSON library of the language server: nlohmann-json, header-only, as
# Debian packages it (nlohmann-json3-dev). A native build finds its CMake
# package. A cross build takes the same headers, alone in a folder of
# their own: the host's /usr/include must not stand before the target's C
# headers.
if(CMAKE_CROSSCOMPILING)
  find_path(TAGWRT_JSON_HEADERS nlohmann/json.hpp
            PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
  if(NOT TAGWRT_JSON_HEADERS)
    message(FATAL_ERROR "tagwrt-lsp needs nlohmann/json.hpp "
                        "(Debian: nlohmann-json3-dev)")
  endif()
  set(headers ${PROJECT_BINARY_DIR}/json_headers)
  file(MAKE_DIRECTORY ${headers})
  file(CREATE_LINK ${TAGWRT_JSON_HEADERS}/nlohmann ${headers}/nlohmann
       SYMBOLIC)
  add_library(tagwrt_json INTERFACE)
  target_include_directories(tagwrt_json SYSTEM INTERFACE ${headers})
else()
  find_package(nlohmann_json 3.10 QUIET)
  if(NOT nlohmann_json_FOUND)
    message(FATAL_ERROR "tagwrt-lsp needs the JSON library nlohmann-json "
                        "3.10 or newer (Debian: nlohmann-json3-dev)")
  endif()
  add_library(tagwrt_json INTERFACE)
  target_link_libraries(tagwrt_json INTERFACE nlohmann_json::nlohmann_json)
endif()
