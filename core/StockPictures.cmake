# Links the stock pictures of assets/ into vellumaire_core (core/StockPictureData.cpp
# includes each PNG with the assembler's .incbin). The files' digest goes into the
# compile command, so a changed picture rebuilds that file even through ccache, and
# a changed picture re-runs this step.
file(GLOB stock_pngs CONFIGURE_DEPENDS "${VELLUMAIRE_ASSET_DIR}/*.png")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stock_pngs})
set(stock_digest "")
foreach(png IN LISTS stock_pngs)
  file(SHA256 "${png}" png_digest)
  string(APPEND stock_digest "${png_digest}")
endforeach()
string(SHA256 stock_digest "${stock_digest}")
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/StockPictureData.cpp" PROPERTIES
  OBJECT_DEPENDS "${stock_pngs}"
  COMPILE_DEFINITIONS
    "VELLUMAIRE_ASSET_DIR=\"${VELLUMAIRE_ASSET_DIR}\";VELLUMAIRE_ASSET_STAMP=\"${stock_digest}\"")
