# Window-free rules of the print base form and the preview: the run guard, the translation table
# of a window, the page-number box's keys.
add_library(mc_print_logic STATIC
  FormTranslator.cpp FormTranslator.h
  PageBoxKeys.cpp PageBoxKeys.h
  RunGuard.cpp RunGuard.h
)
target_include_directories(mc_print_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mc_print_logic PUBLIC mc_framework Qt6::Core)

# The preview window TF_Preview, the print base form TF_Print_Form5 and its export dialog
# TF_RelatorioExportar (a consultation window, hence mc_forms).
add_library(mc_print STATIC
  C_Print_Form5.cpp C_Print_Form5.h
  EnterNavigation.cpp EnterNavigation.h
  SaveFileDialog.cpp SaveFileDialog.h
  U_Preview.cpp U_Preview.h
  U_RelatorioExportar.cpp U_RelatorioExportar.h
)
target_link_libraries(mc_print PUBLIC mc_print_logic mc_numedit mc_report_viewer mc_application mc_export mc_forms
  Qt6::Widgets Qt6::PrintSupport)
