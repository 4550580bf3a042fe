# Builds the video BIOS's ROM fonts from the console fonts of the system.
# Run as a script: cmake -DFONT_DIR=... -DGZIP=... -DOUTPUT=... -P rom_fonts.cmake
# Each font becomes a byte array of 256 glyphs in code page 437 order.

foreach(var FONT_DIR GZIP OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "rom_fonts.cmake: ${var} is not set")
  endif()
endforeach()

get_filename_component(work_dir "${OUTPUT}" DIRECTORY)

# Reads one PSF (version 1) font and returns its first 256 glyphs as a hex
# string of 256 * height bytes.
function(read_psf name height out_var)
  set(source "${FONT_DIR}/${name}.psf.gz")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "ROM fonts: ${source} is missing; install the console-data package")
  endif()
  set(plain "${work_dir}/${name}.psf")
  execute_process(COMMAND "${GZIP}" -dc "${source}" OUTPUT_FILE "${plain}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ROM fonts: cannot decompress ${source} (${rc})")
  endif()
  file(READ "${plain}" hex HEX)
  file(REMOVE "${plain}")
  string(SUBSTRING "${hex}" 0 4 magic)
  string(SUBSTRING "${hex}" 6 2 size_hex)
  math(EXPR size "0x${size_hex}")
  if(NOT magic STREQUAL "3604" OR NOT size EQUAL height)
    message(FATAL_ERROR "ROM fonts: ${source} is not a PSF font of ${height} lines")
  endif()
  math(EXPR length "256 * ${height} * 2")
  string(LENGTH "${hex}" available)
  math(EXPR needed "${length} + 8")
  if(available LESS needed)
    message(FATAL_ERROR "ROM fonts: ${source} is shorter than 256 glyphs")
  endif()
  string(SUBSTRING "${hex}" 8 ${length} glyphs)
  set(${out_var} "${glyphs}" PARENT_SCOPE)
endfunction()

# Replaces glyph `code` of `glyphs_var` by glyph `from_code` of `donor`.
function(take_glyph glyphs_var donor height code from_code)
  math(EXPR width "${height} * 2")
  math(EXPR at "${code} * ${width}")
  math(EXPR from "${from_code} * ${width}")
  math(EXPR after "${at} + ${width}")
  string(SUBSTRING "${donor}" ${from} ${width} glyph)
  string(SUBSTRING "${${glyphs_var}}" 0 ${at} head)
  string(SUBSTRING "${${glyphs_var}}" ${after} -1 tail)
  set(${glyphs_var} "${head}${glyph}${tail}" PARENT_SCOPE)
endfunction()

# Code page 865 differs from 437 in three places; code page 850 has the 437
# glyphs of those three (cent, yen, right guillemet) at 0xBD, 0xBE and 0xAF.
function(read_patched_865 height out_var)
  read_psf(cp865-8x${height} ${height} glyphs)
  read_psf(cp850-8x${height} ${height} donor)
  take_glyph(glyphs "${donor}" ${height} 155 189)
  take_glyph(glyphs "${donor}" ${height} 157 190)
  take_glyph(glyphs "${donor}" ${height} 175 175)
  set(${out_var} "${glyphs}" PARENT_SCOPE)
endfunction()

function(as_cpp_array name hex out_var)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  # One glyph row of sixteen bytes per source line keeps the file readable.
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 row_pattern)
  string(REGEX REPLACE "(${row_pattern})" "\\1\n    " body "${body}")
  string(LENGTH "${hex}" hex_length)
  math(EXPR bytes "${hex_length} / 2")
  set(${out_var} "const uint8_t ${name}[${bytes}] = {\n    ${body}\n};\n" PARENT_SCOPE)
endfunction()

read_psf(default8x16 16 font16)
read_patched_865(14 font14)
read_patched_865(8 font8)

as_cpp_array(ROM_FONT_DATA_8X16 "${font16}" array16)
as_cpp_array(ROM_FONT_DATA_8X14 "${font14}" array14)
as_cpp_array(ROM_FONT_DATA_8X8 "${font8}" array8)

file(WRITE "${OUTPUT}.tmp"
  "// Generated at build time from the console-data fonts; do not edit.\n"
  "#include \"platform/rom_fonts.h\"\n\nnamespace pc {\n\n"
  "${array16}\n${array14}\n${array8}\n} // namespace pc\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
