# The report's statements, one resource file per statement and dialect.
qt_add_resources(mc_report_monthly "report_monthly_sql" PREFIX "/sql" BASE sql FILES
  sql/AffiliationProbe.oracle.sql
  sql/AffiliationProbe.sqlite.sql
  sql/BranchCount.oracle.sql
  sql/BranchCount.sqlite.sql
  sql/BranchSearch.oracle.sql
  sql/BranchSearch.sqlite.sql
  sql/CompanyPreselection.oracle.sql
  sql/CompanyPreselection.sqlite.sql
  sql/MonthLabels.oracle.sql
  sql/MonthLabels.sqlite.sql
  sql/Q_Empresa.oracle.sql
  sql/Q_Empresa.sqlite.sql
  sql/Q_Filial.oracle.sql
  sql/Q_Filial.sqlite.sql
  sql/Q_Id.oracle.sql
  sql/Q_Id.sqlite.sql
  sql/Q_Liberacao.oracle.sql
  sql/Q_Liberacao.sqlite.sql
  sql/Q_Relatorio.oracle.sql
  sql/Q_Relatorio.sqlite.sql
  sql/Q_RelatorioSaldo.oracle.sql
  sql/Q_RelatorioSaldo.sqlite.sql
)
