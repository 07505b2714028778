# quillmark_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                    [TIMEOUT <seconds>] [XVFB])
#
# One GoogleTest executable registered as one CTest test. Qt runs offscreen, and the
# test finds its data through compile definitions rather than the working folder. With
# XVFB the test runs on a real X server of its own (xvfb-run) instead, for real key presses.
find_package(GTest REQUIRED)

function(quillmark_add_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        QUILLMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUILLMARK_APP_DIR="${QUILLMARK_RUNTIME_DIR}"
        QUILLMARK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(platform offscreen)
    if(T_XVFB)
        find_program(QUILLMARK_XVFB_RUN xvfb-run REQUIRED)
        add_test(NAME ${name} COMMAND ${QUILLMARK_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                 $<TARGET_FILE:${name}>)
        set(platform xcb)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}")
endfunction()
