# The RPM package's changelog, made from packaging/changelog (Debian's
# format, the one that is written by hand): each entry becomes
#   * Wed Dec 23 2026 Name <address> - VERSION-RELEASE
#   - item, its lines kept
# newest first, as both formats have it.
function(tagwrt_rpm_changelog debian_changelog release output)
  file(STRINGS "${debian_changelog}" lines)
  set(text "")
  set(items "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^tagwrt \\(([^)]+)\\)")
      set(version "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  \\* (.*)$")
      string(APPEND items "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND items "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), 0?([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      string(APPEND text "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} "
                         "${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-${release}\n"
                         "${items}\n")
      set(items "")
    endif()
  endforeach()
  if(text STREQUAL "")
    message(FATAL_ERROR "${debian_changelog}: no entry in Debian's format")
  endif()
  file(WRITE "${output}" "${text}")
endfunction()
