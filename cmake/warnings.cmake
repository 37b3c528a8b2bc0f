# Compiler settings shared by every target of the project.
set(ZEVO_WARNINGS -Wall -Wextra -Wshadow -Wimplicit-fallthrough -Wformat=2 -Wundef)
if(ZEVO_WERROR)
  list(APPEND ZEVO_WARNINGS -Werror)
endif()

if(ZEVO_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Texts are 8-bit ANSI everywhere. The headers declare only what
  # Windows 98 and NT 4.0 have, and the common controls of Internet
  # Explorer 4 (4.71), so that a newer call does not compile by accident;
  # a newer one is looked up at run time where it may exist.
  add_compile_definitions(WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_WINDOWS=0x0410 _WIN32_IE=0x0400 NOMINMAX
                          WIN32_LEAN_AND_MEAN=1 STRICT)
  add_link_options(-static)
endif()

# Product code: no exceptions; failures travel as MessageCode results.
function(zevo_product_target target)
  target_compile_options(${target} PRIVATE ${ZEVO_WARNINGS} $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)
endfunction()

function(zevo_test_target target)
  target_compile_options(${target} PRIVATE ${ZEVO_WARNINGS})
endfunction()
