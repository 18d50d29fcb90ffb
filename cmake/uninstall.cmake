# cmake -DMANIFEST=tagwrt_installed.txt -DFOLDERS=tagwrt_installed_folders.txt
#       -P uninstall.cmake
# Removes every file the last install put down, then each folder that the
# installs made (FOLDERS) and that is empty now, the deepest first: a
# folder that was there before, or that holds a file of someone else's,
# stays.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST}: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
set(folders "")
if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" folders)
endif()
# The longer of two paths is never the parent of the shorter.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
      message(STATUS "Removing ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
# Those folders are out, or someone else's now: a later install tells anew.
file(REMOVE "${FOLDERS}")
