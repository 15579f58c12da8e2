# The page of the browser build: sugar-tactics.html, .js, .wasm and .data
# (the assets, packed at /assets). web/pre.js mounts the preference store's
# folder on IndexedDB and starts the sound on the first tap; web/shell.html
# is the page around the canvas.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)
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
  --preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets
  --pre-js ${web_dir}/pre.js
  --shell-file ${web_dir}/shell.html)
# The packed assets are made at the link: a changed asset links again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set_property(TARGET sugar-tactics APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/shell.html
             ${web_dir}/library_funcs.json ${web_assets})
