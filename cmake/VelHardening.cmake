# Hardening of the programs and modules the packages ship, as Debian's standard build flags give it
# (dpkg-buildflags): fortified libc calls, the stack protector, and relocations made read-only and
# bound at start. Left out of the sanitizer and fuzz builds, whose runtimes intercept the same
# calls, and fortification out of unoptimised builds, where it cannot work.
if(NOT VEL_SANITIZE AND NOT VEL_TSAN AND NOT VEL_FUZZ)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
    -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# vel_drop_comment_section(<target>...): the compilers' ".comment" notes say nothing the program
# needs; a shipped binary goes without them, as Debian's packaging tools leave it.
function(vel_drop_comment_section)
  foreach(target ${ARGN})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}> VERBATIM)
  endforeach()
endfunction()
