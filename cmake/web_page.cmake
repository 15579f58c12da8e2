# The page of the browser build: sugar-tactics.html, .js, .wasm and .data
# (the assets the first screens need, packed at /assets), and the later
# package sugar-tactics-later.data with its loader sugar-tactics-later.js
# (the rest, fetched after the first frame). web/pre.js mounts the preference store's
# folder on IndexedDB and starts the sound on the first tap; web/shell.html
# is the page around the canvas.
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)

# The page packs a lighter copy of assets/ (Ogg sounds, quantised pictures,
# the font cut to the game's characters), made again when an asset changes.
# They are split in two: the first package holds what the opening scene and
# the menus (the menu tutorial's too) reach, and the game's code names; the
# rest (the battles' art and sounds, the battle music) comes after the
# first frame, and a scene that needs a file of it waits for it.
set(page_assets ${CMAKE_BINARY_DIR}/page-assets)
set(page_first ${CMAKE_BINARY_DIR}/page-assets-first)
set(page_later ${CMAKE_BINARY_DIR}/page-assets-later)
set(page_first_scenes OpeningScene HomeMenu TutorialHomeMenu TutorialChooseHeroes ChooseHeroes)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-assets.stamp
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-assets.sh ${CMAKE_CURRENT_SOURCE_DIR}/assets ${page_assets}
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web_split_assets.py ${page_assets} ${page_first} ${page_later}
          ${page_first_scenes} --file art/ui/app_icon_64.png
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-assets.stamp
  DEPENDS ${web_assets} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-assets.sh
          ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web_split_assets.py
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
  --preload-file ${page_first}@/assets
  --pre-js ${web_dir}/pre.js
  --shell-file ${web_dir}/shell.html)
# The packed assets are made at the link: a changed asset links again.
set_property(TARGET sugar-tactics APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js ${web_dir}/shell.html
             ${web_dir}/library_funcs.json ${web_dir}/service-worker.js ${web_dir}/manifest.webmanifest
             ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-page-finish.sh ${CMAKE_BINARY_DIR}/page-assets.stamp)

# The later package, then the loading bar's sizes written into the page, and
# a gzip copy of each file.
add_custom_command(TARGET sugar-tactics POST_BUILD
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py sugar-tactics-later.data
          --preload ${page_later}@/assets --js-output=sugar-tactics-later.js --no-node
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web-page-finish.sh ${CMAKE_BINARY_DIR} ${web_dir}
          ${CMAKE_CURRENT_SOURCE_DIR}/assets/art/ui ${CMAKE_CURRENT_SOURCE_DIR}/assets/strings
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
