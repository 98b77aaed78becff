# The WebAssembly program (cmake/emscripten.cmake), in two builds of the same
# sources:
#   polyroot.js, polyroot.wasm   the program under Node.js
#                                (`node build-web/polyroot.js [options]`);
#   page/                        a static folder for any web server: the
#                                page, its script and style, and the program
#                                built with ASYNCIFY, so that it can wait for
#                                typed input without blocking the browser.
# Neither has emscripten's file system or standard streams: every byte goes
# through the host interface (web/js_host.h, web/host_library.js).
set(polyroot_web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(polyroot_web_common
    -sFILESYSTEM=0
    # The memory is fixed: nothing is allocated while the dialogue runs.
    -sALLOW_MEMORY_GROWTH=0
    -sEXPORTED_FUNCTIONS=_main,_polyroot_web_trap
    -sEXPORTED_RUNTIME_METHODS=stackAlloc,stackSave,stackRestore
    --js-library=${polyroot_web_dir}/host_library.js)

target_link_options(polyroot PRIVATE ${polyroot_web_common} -sENVIRONMENT=node
                    -sWASM_ASYNC_COMPILATION=0 --pre-js=${polyroot_web_dir}/run_program.js
                    --pre-js=${polyroot_web_dir}/node_host.js)
set_property(TARGET polyroot APPEND PROPERTY LINK_DEPENDS ${polyroot_web_dir}/host_library.js
             ${polyroot_web_dir}/run_program.js ${polyroot_web_dir}/node_host.js)

add_executable(polyroot_page ${POLYROOT_SYSTEM}/main.cc)
target_link_libraries(polyroot_page PRIVATE polyroot_system)
target_compile_definitions(polyroot_page PRIVATE POLYROOT_VERSION="${PROJECT_VERSION}")
target_link_options(polyroot_page PRIVATE ${polyroot_web_common} -sENVIRONMENT=web
                    -sMODULARIZE=1 -sEXPORT_NAME=createPolyroot -sASYNCIFY
                    -sASYNCIFY_IMPORTS=polyroot_host_read
                    -sEXPORTED_RUNTIME_METHODS=stackAlloc,stackSave,stackRestore,ccall)
set_target_properties(polyroot_page PROPERTIES OUTPUT_NAME polyroot RUNTIME_OUTPUT_DIRECTORY
                                               ${CMAKE_BINARY_DIR}/page)
set_property(TARGET polyroot_page APPEND PROPERTY LINK_DEPENDS ${polyroot_web_dir}/host_library.js)

# The page's own files, beside the program.
file(GLOB polyroot_page_files CONFIGURE_DEPENDS ${polyroot_web_dir}/page/*)
set(polyroot_page_copies "")
foreach(file IN LISTS polyroot_page_files ITEMS ${polyroot_web_dir}/run_program.js)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/page/${name}
                     DEPENDS ${file})
  list(APPEND polyroot_page_copies ${CMAKE_BINARY_DIR}/page/${name})
endforeach()
add_custom_target(polyroot_page_files ALL DEPENDS ${polyroot_page_copies})
add_dependencies(polyroot_page polyroot_page_files)
