# The PC fonts of the graphics screen are taken from the system's console
# fonts at build time and generated into the build tree (PC_FONTS_SOURCE).
find_package(ZLIB REQUIRED)
set(PC_FONT_8X8 /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH "8x8 PSF console font")
set(PC_FONT_8X8_REPAIR /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz CACHE FILEPATH
  "8x8 PSF console font for the letters the 8x8 font misdraws")
set(PC_FONT_8X16 /usr/share/consolefonts/Uni2-VGA16.psf.gz CACHE FILEPATH "8x16 PSF console font")
foreach(font ${PC_FONT_8X8} ${PC_FONT_8X8_REPAIR} ${PC_FONT_8X16})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install console-setup-linux (make deps)")
  endif()
endforeach()

add_executable(make_pc_fonts ${CMAKE_CURRENT_LIST_DIR}/make_pc_fonts.cpp)
target_include_directories(make_pc_fonts PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(make_pc_fonts PRIVATE ZLIB::ZLIB)

set(PC_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/pc_fonts.cpp)
add_custom_command(OUTPUT ${PC_FONTS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND make_pc_fonts ${PC_FONT_8X8} ${PC_FONT_8X8_REPAIR} ${PC_FONT_8X16} ${PC_FONTS_SOURCE}
  DEPENDS make_pc_fonts ${PC_FONT_8X8} ${PC_FONT_8X8_REPAIR} ${PC_FONT_8X16}
  COMMENT "Generating the PC fonts from the console fonts"
  VERBATIM)
