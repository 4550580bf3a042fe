# The two targets a program on Corvane links: the framework on the
# emulated PC, and the hosts with the launcher. The installed package
# gives them under the same names, so the tree's own programs use them too.
add_library(corvane_framework INTERFACE)
target_link_libraries(corvane_framework INTERFACE corvane_help corvane_graphics)
set_target_properties(corvane_framework PROPERTIES EXPORT_NAME framework)
add_library(Corvane::framework ALIAS corvane_framework)

add_library(corvane_hosts INTERFACE)
target_link_libraries(corvane_hosts INTERFACE host_headless host_terminal)
if(TARGET host_sdl)
  target_link_libraries(corvane_hosts INTERFACE host_sdl)
  # hosts/all_hosts.h offers the window host only where it is built in.
  target_compile_definitions(corvane_hosts INTERFACE CORVANE_HAVE_SDL=1)
endif()
set_target_properties(corvane_hosts PROPERTIES EXPORT_NAME hosts)
add_library(Corvane::hosts ALIAS corvane_hosts)
