# How a folder declares its library or its tests. Sources and subfolders are found by glob, so adding a feature adds
# files and edits no list.

include(GoogleTest)

set(MIREWOOD_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set(MIREWOOD_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)

# The test programs that are also run under the thread sanitizer.
add_custom_target(threaded_tests)

# The sanitizer trees precompile the standard and Boost headers that nearly every file includes, once for each
# library or test program of eight files or more, with the headers that its folder names with PRECOMPILE: parsing
# them was half of each file's compile time. The release and dev trees compile without, so that they still prove
# every file includes what it uses.
set(MIREWOOD_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstring> <ctime> <functional> <list> <map>
    <memory> <mutex> <optional> <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>
    <boost/container/small_vector.hpp> <boost/intrusive_ptr.hpp>)

# mirewood_precompile(target sources [header...]): the common headers and the given ones (below src/ or tests/) are
# compiled once for the target, where the tree precompiles and the target has enough sources to repay it.
function(mirewood_precompile target sources)
    list(LENGTH sources count)
    if(NOT MIREWOOD_PRECOMPILE OR count LESS 8)
        return()
    endif()
    set(headers ${MIREWOOD_COMMON_HEADERS})
    foreach(header IN LISTS ARGN)
        list(APPEND headers <${header}>)
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Adds each subfolder that has a CMakeLists.txt.
function(mirewood_add_subfolders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        cmake_path(GET folder FILENAME name)
        set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name})
        # The content tree itself is generated into build/<preset>/content; its build files go beside it.
        if(binary STREQUAL MIREWOOD_CONTENT_DIR)
            string(APPEND binary _build)
        endif()
        add_subdirectory(${folder} ${binary})
    endforeach()
endfunction()

# Sets `result` to the .cpp files below the given folders, or below the current one when none is given.
function(mirewood_find_sources result)
    set(folders ${ARGN})
    if(NOT folders)
        set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    list(TRANSFORM folders APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folders})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# mirewood_library(name [SELF_REGISTERING] [FOLDERS ...] [EXCLUDE regex] [SOURCES ...] [PUBLIC ...] [PRIVATE ...]
#                  [PRECOMPILE header...])
#
# A static library of the sources below FOLDERS, less those that match EXCLUDE, plus SOURCES. A SELF_REGISTERING
# library is linked whole, because nothing refers to the files that register themselves; its sources are compiled by
# the target `<name>_objects`. PRECOMPILE: see mirewood_precompile.
function(mirewood_library name)
    cmake_parse_arguments(ARG "SELF_REGISTERING" "EXCLUDE" "FOLDERS;SOURCES;PUBLIC;PRIVATE;PRECOMPILE" ${ARGN})
    mirewood_find_sources(sources ${ARG_FOLDERS})
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${ARG_EXCLUDE})
    endif()

    set(archive ${name})
    if(ARG_SELF_REGISTERING)
        set(archive ${name}_objects)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE $<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>)
    endif()
    add_library(${archive} STATIC ${sources} ${ARG_SOURCES})
    target_include_directories(${archive} PUBLIC
        ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR} ${MIREWOOD_GENERATED_DIR})
    target_link_libraries(${archive} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    mirewood_precompile(${archive} "${sources};${ARG_SOURCES}" ${ARG_PRECOMPILE})
endfunction()

# The leak checker of every test program skips the few kilobytes that the system's graphics libraries keep to the end
# (the suppressions name only those libraries), and it does not walk thread-local storage: on this system its tracer
# crashes there once a GL driver has been loaded, after the test itself has passed. Our own code keeps nothing in
# thread-local storage.
set(MIREWOOD_LEAK_OPTIONS
    "suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.txt:print_suppressions=0:use_tls=0")

# mirewood_tests(name [THREADS] [LABEL label] [BATCHED filter] [FOLDERS ...] [LIBRARIES ...] [PRECOMPILE header...])
#
# A GoogleTest program of the sources below FOLDERS; ctest runs each of its tests in a process of its own, but for
# those that the gtest filter BATCHED matches, which its folder runs in batches of its own. THREADS
# labels it "threads" and has it run under the thread sanitizer too. PRECOMPILE: see mirewood_precompile.
function(mirewood_tests name)
    cmake_parse_arguments(ARG "THREADS" "LABEL;BATCHED" "FOLDERS;LIBRARIES;PRECOMPILE" ${ARGN})
    mirewood_find_sources(sources ${ARG_FOLDERS})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest_main)
    mirewood_precompile(${name} "${sources}" gtest/gtest.h ${ARG_PRECOMPILE})

    set(label unit)
    if(ARG_THREADS)
        set(label threads)
        add_dependencies(threaded_tests ${name})
    elseif(ARG_LABEL)
        set(label ${ARG_LABEL})
    endif()
    # A journey plays the whole game against a server that keeps real time: each counts as two of ctest's slots (it
    # keeps one to two cores busy), so that a parallel run leaves the journeys the processor time their fights and
    # timers expect. They take 6 to 80 s each under the sanitizers, so they start before all but the longest test:
    # a finished journey's slots pass to the next one, and the short tests fill the slots beside them. Started after
    # the short tests, they ran one at a time for the last nine minutes of the address sanitizer's tests.
    set(processors 1)
    set(cost 0)
    if(label STREQUAL "journey")
        set(processors 2)
        set(cost 800)
    endif()
    set(filter "*")
    if(ARG_BATCHED)
        set(filter "-${ARG_BATCHED}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER ${filter}
        PROPERTIES LABELS ${label} PROCESSORS ${processors} COST ${cost} ENVIRONMENT "LSAN_OPTIONS=${MIREWOOD_LEAK_OPTIONS}")
endfunction()

# mirewood_tests_cost(cost test...)
#
# Gives tests that a program of this folder discovers a cost, after that program's mirewood_tests: ctest starts the
# costliest first (the default cost is 0), so that the longest tests run beside the short ones instead of after them.
function(mirewood_tests_cost cost)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/tests_cost_${cost}.cmake)
    list(JOIN ARGN " " tests)
    file(WRITE ${file} "set_tests_properties(${tests} PROPERTIES COST ${cost})\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# mirewood_fuzz_target(name [CORPUS folder] [LIBRARIES ...])
#
# A fuzz target of <name>.cpp, which defines LLVMFuzzerTestOneInput. In the fuzz preset it links libFuzzer; in every
# other build it links a driver that replays the seed corpus (corpus/<name>/ unless CORPUS is given), and ctest runs
# that replay.
function(mirewood_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "LIBRARIES" ${ARGN})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    if(ARG_CORPUS)
        set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    endif()
    if(MIREWOOD_FUZZ)
        add_executable(${name} ${name}.cpp)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(${name} ${name}.cpp ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
        add_test(NAME ${name}.replay COMMAND ${name} ${corpus})
        set_tests_properties(${name}.replay PROPERTIES LABELS unit ENVIRONMENT "LSAN_OPTIONS=${MIREWOOD_LEAK_OPTIONS}")
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
endfunction()
