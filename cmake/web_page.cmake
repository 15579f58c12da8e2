# The page of the browser build: sugar-tactics.html, .js, .wasm and .data
# (the assets, packed at /assets). web/pre.js mounts the preference store's
# folder on IndexedDB and starts the sound on the first tap; web/shell.html
# is the page around the canvas.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)

# The page packs a lighter copy of assets/ (Ogg sounds, quantised pictures,
# the font cut to the game's characters), made again when an asset changes.
set(page_assets ${CMAKE_BINARY_DIR}/page-assets)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-assets.stamp
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-assets.sh ${CMAKE_CURRENT_SOURCE_DIR}/assets ${page_assets}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-assets.stamp
  DEPENDS ${web_assets} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-assets.sh
  COMMENT "Making the page's assets"
  VERBATIM)
add_custom_target(page_assets DEPENDS ${CMAKE_BINARY_DIR}/page-assets.stamp)
add_dependencies(sugar-tactics page_assets)
set_target_properties(sugar-tactics PROPERTIES SUFFIX ".html")
target_link_options(sugar-tactics PRIVATE
  -sASYNCIFY "-sASYNCIFY_ONLY=${ST_WEB_ASYNC_FUNCTIONS}"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # Minifying the page needs htmlmin, which Debian does not package.
  -sMINIFY_HTML=0
  -lidbfs.js
  # What SDL's sound code calls in the page's script (Emscripten's SDL port
  # adds the same); in a file, since CMake mangles a "$" on a command line.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  --preload-file ${page_assets}@/assets
  --pre-js ${web_dir}/pre.js
  --shell-file ${web_dir}/shell.html)
# The packed assets are made at the link: a changed asset links again.
set_property(TARGET sugar-tactics APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/shell.html
             ${web_dir}/library_funcs.json ${web_dir}/service-worker.js ${web_dir}/manifest.webmanifest
             ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-page-finish.sh ${CMAKE_BINARY_DIR}/page-assets.stamp)

# The loading bar's sizes written into the page, and a gzip copy of each file.
add_custom_command(TARGET sugar-tactics POST_BUILD
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-page-finish.sh ${CMAKE_BINARY_DIR} ${web_dir}
          ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/ui ${CMAKE_CURRENT_SOURCE_DIR}/assets/strings
  VERBATIM)
