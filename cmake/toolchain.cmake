# Language level, warnings, sanitizers, and the tools that keep builds quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

set(MIREWOOD_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
option(MIREWOOD_FUZZ "Link the fuzz targets with libFuzzer" OFF)
option(MIREWOOD_PRECOMPILE "Precompile the headers that most files include (cmake/targets.cmake)" OFF)

# Records are filled with designated initializers that leave the other members at their defaults.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 raises these falsely inside std::string and std::optional.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()

if(MIREWOOD_SANITIZE)
    add_compile_options(-fsanitize=${MIREWOOD_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${MIREWOOD_SANITIZE})
    # The sanitizers' bookkeeping leaves millions of relocations in each test program, which a position-independent
    # program applies at every start; ctest starts a process for each test, and each start took twice as long.
    if(MIREWOOD_SANITIZE MATCHES "address")
        add_link_options(-no-pie)
    endif()
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Paths are made relative, so that every checkout on the machine shares one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
