# The object icons come from the npm package @iconify-json/fluent-emoji-flat, extracted by node at
# build time. A build without them would draw every icon as nothing, so it stops here instead.
# Also runs as a script (cmake -DNW_NODE=... -DNW_ICON_SET=... -P IconPackage.cmake).
function(nw_require_icon_package node icon_set)
  if(NOT node)
    message(FATAL_ERROR "node not found: it extracts the object icons at build time. "
                        "Run scripts/install-deps.sh, or install nodejs and npm.")
  endif()
  if(NOT EXISTS "${icon_set}")
    message(FATAL_ERROR "the npm package @iconify-json/fluent-emoji-flat is not installed "
                        "(no ${icon_set}): the object icons come from it. Run "
                        "scripts/install-deps.sh, or npm install in tools/icons.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  nw_require_icon_package("${NW_NODE}" "${NW_ICON_SET}")
endif()
