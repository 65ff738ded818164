# The game's layers over the engine, lowest first, and the layers each may use beside the engine (those
# layers' own uses come with them). The build makes each one a library that sees only these (src/CMakeLists.txt)
# and the include check (tests/layers/IncludeCheck.cmake) reads the same table; docs/architecture.md draws it.
set(GRUMPEL_LAYERS platform audio core gameplay services ui avatar flow content replay app)
set(GRUMPEL_USES_platform "")
set(GRUMPEL_USES_audio "")
set(GRUMPEL_USES_core platform audio)
set(GRUMPEL_USES_gameplay core)
set(GRUMPEL_USES_services core)
set(GRUMPEL_USES_ui core services)
set(GRUMPEL_USES_avatar gameplay ui)
set(GRUMPEL_USES_flow gameplay services ui)
set(GRUMPEL_USES_content avatar flow)
set(GRUMPEL_USES_replay content)
set(GRUMPEL_USES_app content replay)

# The loops still open: a source file that reaches layers above its own ("file:layer,layer"). Its compile
# sees them and its library links them, link only, so that the rest of its layer still cannot.
set(GRUMPEL_LAYER_LOOPS "")

# Every layer that `layer` may use, directly or through others.
function(grumpel_layer_closure layer out)
  set(seen "")
  set(todo ${GRUMPEL_USES_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${GRUMPEL_USES_${next}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
