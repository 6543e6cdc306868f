# mc_add_statements(<target> <files...>)
# Adds a folder's SQL statements (sql/<statement>.<dialect>.sql) to the target's resources under
# ":/sql/<folder>/", where <folder> is the folder's path below src/. Code names a statement by that
# path, "report_monthly/Q_Empresa", so two folders may hold statements of the same name.
function(mc_add_statements target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}_sql" resource)
  qt_add_resources(${target} ${resource} PREFIX "/sql/${folder}" BASE sql FILES ${ARGN})
endfunction()
