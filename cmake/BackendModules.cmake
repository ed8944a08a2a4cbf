# veltora_add_backend_module(<name> PLUGIN <source> [SOURCES ...] [LIBS ...] [TEST])
#
# Builds a heavy backend as a Qt plugin module "veltora-<name>.so" beside the executable (and
# installs it there), which Platform::Services loads on first use (src/Platform/BackendModule.h).
#   PLUGIN   the source of the plugin class (QObject + Platform::BackendModule, Q_PLUGIN_METADATA).
#   SOURCES  the backend's code; also built as the static library veltora-<name>-backend, which
#            the backend's own tests link directly (target_link_libraries / veltora_add_test
#            LIBRARIES), so they need no module loading.
#   LIBS     what the backend links (the heavy libraries); nothing else in the project links them.
#   TEST     a module only the tests load: built into <build>/test-modules, not installed, not a
#            dependency of the application.
# A module must not link the `veltora` library: it may use Qt and header-only code of src/ only.
# Undefined symbols fail the link, so a call into the core library shows up at build time
# instead of as a module that does not load.
function(veltora_add_backend_module name)
    cmake_parse_arguments(M "TEST" "PLUGIN" "SOURCES;LIBS" ${ARGN})
    if(NOT M_PLUGIN)
        message(FATAL_ERROR "veltora_add_backend_module(${name}): PLUGIN <source> is required")
    endif()
    set(module veltora-${name})
    set(backend veltora-${name}-backend)

    # An INTERFACE library when the plugin source is all there is.
    if(M_SOURCES)
        add_library(${backend} STATIC ${M_SOURCES})
        set_target_properties(${backend} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC ON)
        set(scope PUBLIC)
    else()
        add_library(${backend} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${backend} ${scope} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${backend} ${scope} Qt6::Core Qt6::Gui Qt6::Concurrent ${M_LIBS})

    add_library(${module} MODULE ${M_PLUGIN})
    set_target_properties(${module} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${module}
        AUTOMOC ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    if(M_TEST)
        set_target_properties(${module} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-modules)
    endif()
    target_link_libraries(${module} PRIVATE ${backend})
    target_link_options(${module} PRIVATE LINKER:--no-undefined)
    if(M_TEST)
        return()
    endif()
    install(TARGETS ${module} LIBRARY DESTINATION bin)

    # The application and the tests find the module in the build folder.
    add_dependencies(veltora-pro ${module})
    set_property(GLOBAL APPEND PROPERTY VELTORA_BACKEND_MODULES ${module})
endfunction()
