# The databases that ship beside the program, each built from its SQL text (see torvel_database).

# The template of every new competition, and the empty sample competition of the print preview.
torvel_database("Gim~¬.mdb" schema/competition.sql schema/common.sql schema/competition-data.sql)
torvel_database("Samples/Sample Competition.mdb" schema/competition.sql schema/common.sql schema/competition-data.sql)

# The template of every query file, and the empty sample query of the print preview.
torvel_database("Consulta.mdb" schema/query.sql schema/common.sql schema/query-data.sql)
torvel_database("Samples/Query.mdb" schema/query.sql schema/common.sql schema/query-data.sql)

# The general registry and the stock federations it imports.
torvel_database("General.mdb" schema/general.sql schema/federation.sql schema/general-data.sql)
torvel_database("NewGener.mdb" schema/federation.sql)

# The print formats and the stock sets of the four languages.
torvel_database("format.mdb" schema/format.sql schema/format-data.sql)
foreach(language 1 2 3 4)
  torvel_database("NewFor${language}.mdb" schema/format.sql schema/format-data.sql)
endforeach()

# The public display's resources and layouts.
torvel_database("RScreen.mdb" schema/rscreen.sql)

