# The folders each layer of the game is made of. The desktop build (the root
# CMakeLists.txt, one library per layer) and the browser build
# (web/CMakeLists.txt, all of them in one program) both take them from here.
set(SLIDECOOP_PLATFORM_FOLDERS platform platform/headless)
set(SLIDECOOP_GAME_FOLDERS board rules flow save input localization audio screens services assist access share)
set(SLIDECOOP_SCENE_FOLDERS scene)
set(SLIDECOOP_SDL_FOLDERS platform/sdl)
# The level tools' compact board and its search are part of the game too: it
# asks them, from the board at hand, whether a win is still reachable and
# which move starts the shortest one; and it makes today's board with the
# generator and its analysis.
set(SLIDECOOP_SEARCH_SOURCES levelkit/CompactBoard.cpp levelkit/Solver.cpp levelkit/Analyze.cpp levelkit/Play.cpp
                             levelkit/Generator.cpp)

# The C++ sources directly in the given folders under root, into var.
function(slidecoop_sources var root)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
