# Test registration: one helper for every test executable of the project.
#
# Natively each GoogleTest case is its own CTest test. Cross-compiled for Windows,
# each executable is one CTest test run under Wine through the emulator wrapper,
# inside one Xvfb display and one persistent wineserver per CTest run (the "wine"
# fixture).
if(NOT OSTRAFEL_TESTS)
    return()
endif()

enable_testing()
include(GoogleTest)

if(CMAKE_CROSSCOMPILING OR OSTRAFEL_GTEST_FROM_SOURCE)
    # Debian ships GoogleTest as sources for other compilers and targets.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest) # GoogleTest 1.11 and later define the aliases themselves
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
else()
    find_package(GTest REQUIRED)
endif()

set(OSTRAFEL_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
# Seconds a Windows test program may take. The test command raises it where
# 32-bit programs run under qemu-i386: there each program start takes about a
# minute, and the window tests start the program several times.
set(OSTRAFEL_TEST_TIMEOUT 600 CACHE STRING "Seconds a Windows test program may take")
if(WIN32 AND CMAKE_CROSSCOMPILING)
    find_program(OSTRAFEL_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    # Runs a Windows test program in the session and judges it by its exit status
    # and its own summary (tools/run-windows-test.py).
    set(OSTRAFEL_WINDOWS_TEST_RUNNER ${OSTRAFEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/run-windows-test.py)
    add_test(NAME wine_session_start
             COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start ${OSTRAFEL_WINE_DIR})
    add_test(NAME wine_session_stop
             COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop ${OSTRAFEL_WINE_DIR})
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()
if(WIN32)
    # Freed memory made unreadable for a while, so that a use after free faults.
    add_library(ostrafel_freed_memory_guard OBJECT ${CMAKE_SOURCE_DIR}/tests/support/FreedMemoryGuard.cpp)
    target_link_libraries(ostrafel_freed_memory_guard PRIVATE ostrafel_options)
    target_compile_features(ostrafel_freed_memory_guard PRIVATE cxx_std_20) # made before the project sets it
endif()

# ostrafel_add_test(<name> SOURCES <files...> [LIBS <targets...>] [SERIAL] [OWN_OPERATOR_DELETE])
# SERIAL: the test drives windows, the keyboard focus or the clipboard and must
# not run beside another such test.
# OWN_OPERATOR_DELETE: the test replaces operator delete itself; elsewhere a Windows
# test program gets the one that makes freed memory unreadable (FreedMemoryGuard.cpp).
function(ostrafel_add_test name)
    cmake_parse_arguments(ARG "SERIAL;OWN_OPERATOR_DELETE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ostrafel_options ${ARG_LIBS} GTest::gtest_main GTest::gtest)
    if(WIN32)
        if(NOT ARG_OWN_OPERATOR_DELETE)
            target_link_libraries(${name} PRIVATE ostrafel_freed_memory_guard)
        endif()
        add_test(NAME ${name}
                 COMMAND ${OSTRAFEL_WINDOWS_TEST_RUNNER} ${OSTRAFEL_WINE_DIR} $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${OSTRAFEL_TEST_TIMEOUT})
        if(ARG_SERIAL)
            set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
        endif()
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
