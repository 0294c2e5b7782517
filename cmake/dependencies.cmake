# Libraries that several folders use. One that only a single folder needs is found in that folder.
# The Debian packages that provide them are listed in packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Boost 1.74 REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(fmt REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(GTest REQUIRED CONFIG)

# Debian's own interpreter: another one on the PATH would not see the python3-* packages.
find_program(MIREWOOD_PYTHON python3 HINTS /usr/bin REQUIRED)
