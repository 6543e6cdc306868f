add_library(mc_inconsistencia STATIC
  InconsistenciaGridModel.cpp InconsistenciaGridModel.h
  InconsistenciaReportLayout.cpp InconsistenciaReportLayout.h
  U_ProcessarContabilizacaoInconsistencia.cpp U_ProcessarContabilizacaoInconsistencia.h
)
target_include_directories(mc_inconsistencia PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mc_inconsistencia PUBLIC mc_forms mc_grid mc_report_engine mc_query_row_source mc_shared mc_application)
qt_add_resources(mc_inconsistencia "inconsistencia_sql" PREFIX "/sql" BASE sql FILES
  sql/InconsistenciaLista.oracle.sql
  sql/InconsistenciaLista.sqlite.sql
  sql/InconsistenciaLista.postgresql.sql
)
