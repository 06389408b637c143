# Warnings are set per target: every library and executable defined in this project gets
# them, whichever CMakeLists.txt defines it, so a new target cannot be left out. Imported
# targets (SDL2, GoogleTest, Bullet...) are not ours and get none; their headers come in as
# system headers. RACER_WERROR (the ci preset) turns every warning into an error.
set(RACER_WARNINGS
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wconversion)

function(racer_warn_targets_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE ${RACER_WARNINGS} $<$<BOOL:${RACER_WERROR}>:-Werror>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    racer_warn_targets_in(${subdir})
  endforeach()
endfunction()

# Call once, at the end of the top-level CMakeLists.txt, after every add_subdirectory.
function(racer_apply_warnings)
  racer_warn_targets_in(${PROJECT_SOURCE_DIR})
endfunction()
