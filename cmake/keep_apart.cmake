# For a static executable whose link adds cmake/fight_apart.ld: a library's code and constant
# data renamed into sections of their own (`.fight_NAME.text` and so on), which that script
# places after everything a consultation touches. The bytes are the same; only the sections'
# names change, in the built archive. SQLite's (`sqlite`) and utf8proc's (`utf8proc`, whose
# tables of Unicode are large; a consultation's texts are all below U+0300, which
# console/columns.cpp counts without them) are kept apart so.
function(skada_keep_apart target name)
  set(renames)
  foreach(section .text .text.unlikely .rodata .rodata.str1.1 .rodata.str1.8)
    list(APPEND renames --rename-section "${section}=.fight_${name}${section}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" ${renames} "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()
