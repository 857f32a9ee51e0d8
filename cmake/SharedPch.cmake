# One precompiled header for the whole build: the Qt modules the program and
# its tests use. Clang reads a precompiled header lazily, so a target pays
# only for the declarations it uses, and one header made once serves every
# target, where one per target would cost more than it saves for the many
# single-file tests.
#
# Clang accepts it wherever the macros it was made with are not defined
# otherwise. So it is made without Qt Test's per-target macros (the test's
# build and source folders); the module macros (QT_WIDGETS_LIB and the like)
# a target does not define are no hindrance.

function(_tetrahand_targets_below dir out)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _tetrahand_targets_below("${sub}" more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tetrahand_share_pch)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TETRAHAND_PCH wants clang: GCC's precompiled Qt header is larger "
                            "than the time it saves")
    endif()
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_library(tetrahand_pch STATIC "${PROJECT_SOURCE_DIR}/cmake/pch.cpp")
    target_link_libraries(tetrahand_pch PRIVATE
        Qt6::Widgets Qt6::Network Qt6::PrintSupport Qt6::Svg Qt6::Concurrent)
    # Qt Test's headers and module macro, without the folder macros linking
    # it would add.
    target_include_directories(tetrahand_pch PRIVATE
        $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(tetrahand_pch PRIVATE QT_TESTLIB_LIB)
    target_precompile_headers(tetrahand_pch PRIVATE
        <QtWidgets> <QtNetwork> <QtPrintSupport> <QtSvg> <QtConcurrent> <QtTest>
        <algorithm> <array> <functional> <memory> <optional> <vector>)

    _tetrahand_targets_below("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        # A target optimised on its own would not match the header.
        get_target_property(own ${target} TETRAHAND_OWN_OPTIMISATION)
        if(target STREQUAL "tetrahand_pch" OR own
           OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM tetrahand_pch)
    endforeach()
endfunction()
