# The table by which the program finds, in the HTML Help file, the page of
# a help context number or an ALink keyword: written from the help map
# (src/help/contexts.map) when the project is configured, so that it always
# names the pages that the help build makes from the same map (each topic's
# page is its section keyword plus ".html").
function(zevo_write_help_page_table map output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${map})
  file(STRINGS ${map} lines)
  set(table "// Written from the help map src/help/contexts.map; do not edit.\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^context[ \t]+([0-9]+)[ \t]+([A-Za-z0-9._]+)[ \t]*$")
      string(APPEND table "HELP_CONTEXT_PAGE(${CMAKE_MATCH_1}, \"${CMAKE_MATCH_2}.html\")\n")
    elseif(line MATCHES "^alink[ \t]+([^ \t]+)[ \t]+([A-Za-z0-9._]+)")
      # A keyword opens the page of its first topic.
      string(APPEND table "HELP_KEYWORD_PAGE(\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}.html\")\n")
    elseif(NOT line MATCHES "^[ \t]*(#.*)?$")
      message(FATAL_ERROR "${map}: cannot read the line \"${line}\"")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${table}" @ONLY)
endfunction()
