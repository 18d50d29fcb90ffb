# Run by cpack once the files are staged, before it packs them: with
# SOURCE_DATE_EPOCH set, every staged file and folder gets that time, so
# that a package holds the times of the commit, not of the build.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE staged LIST_DIRECTORIES true
       "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  if(staged)
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
