# Window-free export writers: the workbook writer, the two spreadsheet typing rules and their
# exports, and the launcher that opens a finished file for the user.
add_library(mc_export STATIC
  CellText.cpp CellText.h
  CNumericLocale.cpp CNumericLocale.h
  DesktopFileLauncher.cpp DesktopFileLauncher.h
  FileLauncher.h
  OutlineWorkbook.cpp OutlineWorkbook.h
  PrefixOutline.cpp PrefixOutline.h
  ReportWorkbook.cpp ReportWorkbook.h
  SpreadsheetCell.cpp SpreadsheetCell.h
  SpreadsheetExport.cpp SpreadsheetExport.h
  XlsxWriter.cpp XlsxWriter.h
)
target_include_directories(mc_export PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mc_export PUBLIC mc_framework mc_atomic_file Qt6::Gui PRIVATE PkgConfig::XLSXWRITER)
