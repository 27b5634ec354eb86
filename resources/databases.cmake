# The databases that ship beside the program, each built from its SQL text (see torvel_database).

# torvel_sample(<file name> <sql file>...): a sample file of the format designer's test print, built
# by mkdb like the others, then completed by mksample: the accepted exercises' totals, marks and
# all-around by the scoring desk's rules, the places and team results by the ranking and team passes.
function(torvel_sample name)
  set(scripts)
  foreach(s IN LISTS ARGN)
    list(APPEND scripts ${CMAKE_CURRENT_SOURCE_DIR}/${s})
  endforeach()
  set(out ${SHIPPED_RG}/${name})
  get_filename_component(outdir ${out} DIRECTORY)
  torvel_shipped_command(${out} "Building ${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND mkdb ${out}.unranked ${scripts}
    COMMAND mksample ${out}.unranked
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.unranked ${out}
    DEPENDS mkdb mksample ${scripts})
  set(SHIPPED_OUTPUTS ${SHIPPED_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()

# The template of every new competition, and the sample competition of the format designer's test
# print.
torvel_database("Gim~¬.mdb" schema/competition.sql schema/common.sql schema/competition-data.sql)
torvel_sample("Samples/Sample Competition.mdb" schema/competition.sql schema/common.sql schema/competition-data.sql
  schema/sample-competition-data.sql)

# The template of every query file, and the sample query of the format designer's test print.
torvel_database("Consulta.mdb" schema/query.sql schema/common.sql schema/query-data.sql)
torvel_sample("Samples/Query.mdb" schema/query.sql schema/common.sql schema/query-data.sql schema/sample-query-data.sql)

# The general registry and the stock federations it imports.
torvel_database("General.mdb" schema/general.sql schema/federation.sql schema/general-data.sql)
torvel_database("NewGener.mdb" schema/federation.sql)

# The print formats and the stock sets of the four languages: an empty format file built from its
# schema, then the stock formats described in formats/*.fmt added in each language. format.mdb is
# the stock set of the language the program first starts in.
set(TORVEL_STOCK_LANGUAGE 1 CACHE STRING "Language of the shipped format.mdb (1 Catalan, 2 Spanish, 3 English, 4 Portuguese)")
set(FORMAT_SCHEMA ${CMAKE_CURRENT_BINARY_DIR}/format-schema.mdb)
torvel_shipped_command(${FORMAT_SCHEMA} "Building the empty format file"
  COMMAND mkdb ${FORMAT_SCHEMA} ${CMAKE_CURRENT_SOURCE_DIR}/schema/format.sql ${CMAKE_CURRENT_SOURCE_DIR}/schema/format-data.sql
  DEPENDS mkdb ${CMAKE_CURRENT_SOURCE_DIR}/schema/format.sql ${CMAKE_CURRENT_SOURCE_DIR}/schema/format-data.sql)
file(GLOB STOCK_FORMATS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/formats/*.fmt)
list(SORT STOCK_FORMATS)
function(torvel_format_database name language)
  set(out ${SHIPPED_RG}/${name})
  torvel_shipped_command(${out} "Building ${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SHIPPED_RG}
    COMMAND mkformats ${FORMAT_SCHEMA} ${out} ${language} ${STOCK_FORMATS}
    DEPENDS mkformats ${FORMAT_SCHEMA} ${STOCK_FORMATS})
  set(SHIPPED_OUTPUTS ${SHIPPED_OUTPUTS} ${out} PARENT_SCOPE)
endfunction()
torvel_format_database("format.mdb" ${TORVEL_STOCK_LANGUAGE})
foreach(language 1 2 3 4)
  torvel_format_database("NewFor${language}.mdb" ${language})
endforeach()

# The public display's resources and layouts.
torvel_database("RScreen.mdb" schema/rscreen.sql schema/rscreen-data.sql)

