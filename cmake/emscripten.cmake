# WebAssembly build with Debian's emscripten (apt-get install emscripten):
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake && cmake --build build-web -j2
# gives build-web/polyroot.js and polyroot.wasm, the program under Node.js
# (`node build-web/polyroot.js`), and build-web/page/, the page for a browser
# (web/README in the project README: "In a browser and under Node.js").
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs parts of itself under Node.js, and they look for their modules
# (acorn, for one) where Debian puts them; a Node.js from elsewhere does not
# look there by itself. Only the link runs them.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)


# Optimised, without debug information, which would more than double the
# page's download.
set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type")
