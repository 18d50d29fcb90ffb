# Installation: the tool, its manual page, its licence and changelog, its
# bash completion, a package configuration for CMake projects, and a Debian
# package of it all.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The manual page's date: that of the commit the sources come from, so that
# two builds of one commit agree; SOURCE_DATE_EPOCH, when set, decides.
# Outside a git checkout, the day of the configure.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP TAGWRT_DATE "%Y-%m-%d" UTC)
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cs
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE TAGWRT_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
  endif()
  if(NOT TAGWRT_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
    string(TIMESTAMP TAGWRT_DATE "%Y-%m-%d" UTC)
  endif()
endif()
# The manual page sends the reader to the README where it is installed:
# the page in the build folder names the prefix of the configure, an
# installed page the prefix of its install (made at install time below), as
# a package is installed under another prefix than the build's.
set(TAGWRT_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
foreach(program IN LISTS TAGWRT_PROGRAMS)
  configure_file(doc/${program}.1.in ${PROJECT_BINARY_DIR}/${program}.1 @ONLY)
endforeach()
set(TAGWRT_DOC_DIR "@TAGWRT_DOC_DIR@")
foreach(program IN LISTS TAGWRT_PROGRAMS)
  configure_file(doc/${program}.1.in
                 ${PROJECT_BINARY_DIR}/installed_pages/${program}.1.in @ONLY)
endforeach()

# First of all the install rules: which of the folders the install puts
# files in (and their parents, the prefix included) it has to make. The
# uninstall takes out those of them that are empty then, and no other.
set(TAGWRT_INSTALLED_FOLDERS ${PROJECT_BINARY_DIR}/tagwrt_installed_folders.txt)
set(install_folders "")
foreach(folder IN ITEMS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1
                        ${CMAKE_INSTALL_DOCDIR} lib/cmake/tagwrt
                        ${CMAKE_INSTALL_DATADIR}/lintian/overrides
                        ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  while(folder AND NOT folder STREQUAL ".")
    list(APPEND install_folders "/${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES install_folders)
install(CODE "
  set(_tagwrt_made_folders \"\")
  set(_tagwrt_top \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  if(NOT IS_DIRECTORY \"\${_tagwrt_top}\")
    list(APPEND _tagwrt_made_folders \"\${_tagwrt_top}\")
  endif()
  foreach(folder IN ITEMS ${install_folders})
    if(NOT IS_DIRECTORY \"\${_tagwrt_top}\${folder}\")
      list(APPEND _tagwrt_made_folders \"\${_tagwrt_top}\${folder}\")
    endif()
  endforeach()
  if(EXISTS \"${TAGWRT_INSTALLED_FOLDERS}\")
    file(STRINGS \"${TAGWRT_INSTALLED_FOLDERS}\" _tagwrt_made_before)
    list(APPEND _tagwrt_made_folders \${_tagwrt_made_before})
  endif()")

install(TARGETS tagwrt EXPORT tagwrtTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TAGWRT_LSP)
  install(TARGETS tagwrt-lsp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Debian wants the manual page and the changelog compressed, reproducibly.
function(tagwrt_compress input name)
  set(copy ${PROJECT_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${copy}
    COMMAND ${TAGWRT_GZIP} -9nf ${copy}
    DEPENDS ${input}
    VERBATIM)
  add_custom_target(compress_${name} ALL DEPENDS ${copy}.gz)
endfunction()

if(NOT WIN32)
  find_program(TAGWRT_GZIP gzip REQUIRED)
  # Each page is made and compressed as it is installed, for the prefix
  # of that install; gzip -n keeps no name and no time, so one commit
  # always gives the same package.
  foreach(program IN LISTS TAGWRT_PROGRAMS)
    set(page ${PROJECT_BINARY_DIR}/installed_pages/${program}.1)
    install(CODE "
      set(installed_prefix \"\${CMAKE_INSTALL_PREFIX}\")
      # cpack stages an archive under its package's folder, whose root is /.
      if(installed_prefix MATCHES \"/_CPack_Packages/[^/]+/[^/]+/[^/]+(/.*)?$\")
        set(installed_prefix \"\${CMAKE_MATCH_1}\")
      endif()
      set(TAGWRT_DOC_DIR \"\${installed_prefix}/${CMAKE_INSTALL_DOCDIR}\")
      configure_file(\"${page}.in\" \"${page}\" @ONLY)
      execute_process(COMMAND \"${TAGWRT_GZIP}\" -9nf \"${page}\"
                      COMMAND_ERROR_IS_FATAL ANY)
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\"
           TYPE FILE FILES \"${page}.gz\")")
  endforeach()
  tagwrt_compress(${PROJECT_SOURCE_DIR}/packaging/changelog changelog)
  install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz
                packaging/copyright README.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The tool is static on purpose, to run on any Linux: lintian takes a
  # static position-independent one for a shared library without its
  # prerequisites, and a fixed-address one (the cross builds) for a
  # mistake.
  if(TAGWRT_LINK STREQUAL "FIXED")
    set(static_tag statically-linked-binary)
  elseif(TAGWRT_LINK STREQUAL "PIE")
    set(static_tag shared-library-lacks-prerequisites)
  endif()
  if(static_tag)
    set(overrides "# Static on purpose: it runs on any Linux of its processor.\n")
    foreach(program IN LISTS TAGWRT_PROGRAMS)
      string(APPEND overrides "tagwrt: ${static_tag} [usr/bin/${program}]\n")
    endforeach()
    file(WRITE ${PROJECT_BINARY_DIR}/lintian-overrides "${overrides}")
    install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tagwrt)
  endif()
  # Where bash-completion looks for a command's script on first use.
  foreach(program IN LISTS TAGWRT_PROGRAMS)
    install(FILES packaging/tagwrt.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
            RENAME ${program})
  endforeach()
endif()

# What the last cmake --install of this build put down, taken out again.
# CMake's own install_manifest.txt will not do: cpack installs into a
# staging folder of its own and rewrites it with the package's paths, so
# that an uninstall after cpack would remove a copy installed from the
# package. The last install rule (tagwrt_record_install, at the end of
# this file) keeps a list of its own, which cpack's installs leave alone.
set(TAGWRT_INSTALLED ${PROJECT_BINARY_DIR}/tagwrt_installed.txt)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${TAGWRT_INSTALLED}
          -DFOLDERS=${TAGWRT_INSTALLED_FOLDERS}
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

set(config_directory lib/cmake/tagwrt)
configure_package_config_file(cmake/tagwrtConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tagwrtConfig.cmake
  INSTALL_DESTINATION ${config_directory})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tagwrtConfigVersion.cmake
  VERSION ${TAGWRT_VERSION} COMPATIBILITY SameMajorVersion)
install(EXPORT tagwrtTargets NAMESPACE tagwrt:: DESTINATION ${config_directory})
install(FILES ${PROJECT_BINARY_DIR}/tagwrtConfig.cmake
              ${PROJECT_BINARY_DIR}/tagwrtConfigVersion.cmake
              cmake/tagwrtTranslate.cmake
        DESTINATION ${config_directory})

set(CPACK_PACKAGE_NAME tagwrt)
set(CPACK_PACKAGE_VERSION ${TAGWRT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "numbered local labels for any assembler")
set(CPACK_PACKAGE_DESCRIPTION
    "tagwrt lets you write numbered local labels in assembler source: ^1
defines local label 1, <1 refers to the nearest definition above, >1 to
the nearest below. It rewrites every marker into a unique name, a prefix
and a running number, so that any ordinary assembler takes the result,
and keeps the numbering going across files and runs. tagwrt-lsp, its
language server, shows editors where each marker leads, and the tool's
diagnostics as you type.")
set(CPACK_PACKAGE_CONTACT "tagwrt maintainers <maintainers@tagwrt.invalid>")
set(CPACK_PACKAGE_VENDOR "tagwrt maintainers")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# A static build asks for no library, and so for no C library's version.
if(NOT TAGWRT_LINK STREQUAL "SHARED")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The processor the build is for, which may be another than the host's
# (cmake/processors.cmake).
if(TAGWRT_PROCESSOR)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TAGWRT_PROCESSOR_DEBIAN})
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${TAGWRT_PROCESSOR_RPM})
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/clamp_times.cmake)

# The RPM package, for Fedora and openSUSE (rpmbuild: Debian's rpm). Its
# build time and file times come from SOURCE_DATE_EPOCH, the build host is
# not recorded, and rpmbuild leaves the staged files as they are (cpack
# has stripped the binary already), so that one commit always gives the
# same package.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP Development/Tools)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_COMPRESSION_TYPE xz)
include(cmake/rpm_changelog.cmake)
tagwrt_rpm_changelog(${PROJECT_SOURCE_DIR}/packaging/changelog
  ${CPACK_RPM_PACKAGE_RELEASE} ${PROJECT_BINARY_DIR}/rpm_changelog)
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm_changelog)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_epoch 1
%define source_date_epoch_from_changelog 0
%define _build_id_links none
%define __os_install_post %{nil}")
# Folders that the system's own packages own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/bash-completion /usr/share/bash-completion/completions
    /usr/share/lintian /usr/share/lintian/overrides
    /usr/lib/cmake /usr/share/man /usr/share/man/man1)
include(CPack)

# Last of all the install rules: the files this install put down, and the
# folders it made, unless it is one of cpack's into its staging folder.
install(CODE "
  if(NOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" MATCHES \"/_CPack_Packages/\")
    string(REPLACE \";\" \"\\n\" files \"\${CMAKE_INSTALL_MANIFEST_FILES}\")
    file(WRITE \"${TAGWRT_INSTALLED}\" \"\${files}\\n\")
    list(REMOVE_DUPLICATES _tagwrt_made_folders)
    string(REPLACE \";\" \"\\n\" folders \"\${_tagwrt_made_folders}\")
    file(WRITE \"${TAGWRT_INSTALLED_FOLDERS}\" \"\${folders}\\n\")
  endif()")
