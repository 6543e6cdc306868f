add_library(mc_forms STATIC
  C_Consult_Form5.cpp C_Consult_Form5.h
  C_Form5.cpp C_Form5.h
  C_Global_Form5.cpp C_Global_Form5.h
  ErrorClipboardText.cpp ErrorClipboardText.h
  TitleClickSort.cpp TitleClickSort.h
  U_Erro.cpp U_Erro.h
)
target_include_directories(mc_forms PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The error dialog lists posting inconsistencies with the list window, which is itself a form.
target_link_libraries(mc_forms PUBLIC mc_application mc_grid mc_inconsistencia)
qt_add_resources(mc_forms "forms_sql" PREFIX "/sql" BASE sql FILES
  sql/ErroMensagem.oracle.sql
  sql/ErroMensagem.sqlite.sql
  sql/ErroMensagem.postgresql.sql
  sql/InconsistenciaGrava.oracle.sql
  sql/InconsistenciaGrava.sqlite.sql
  sql/InconsistenciaGrava.postgresql.sql
  sql/InconsistenciaZera.oracle.sql
  sql/InconsistenciaZera.sqlite.sql
  sql/InconsistenciaZera.postgresql.sql
)
