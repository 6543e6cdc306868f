# The report's statements, one resource file per statement and dialect.
qt_add_resources(mc_report_monthly "report_monthly_sql" PREFIX "/sql" BASE sql FILES
  sql/AffiliationProbe.oracle.sql
  sql/AffiliationProbe.sqlite.sql
  sql/AffiliationProbe.postgresql.sql
  sql/BranchSearch.oracle.sql
  sql/BranchSearch.sqlite.sql
  sql/BranchSearch.postgresql.sql
  sql/CompanyPreselection.oracle.sql
  sql/CompanyPreselection.sqlite.sql
  sql/CompanyPreselection.postgresql.sql
  sql/Q_Empresa.oracle.sql
  sql/Q_Empresa.sqlite.sql
  sql/Q_Empresa.postgresql.sql
  sql/Q_Filial.oracle.sql
  sql/Q_Filial.sqlite.sql
  sql/Q_Filial.postgresql.sql
  sql/Q_Liberacao.oracle.sql
  sql/Q_Liberacao.sqlite.sql
  sql/Q_Liberacao.postgresql.sql
  sql/Q_Relatorio.oracle.sql
  sql/Q_Relatorio.sqlite.sql
  sql/Q_Relatorio.postgresql.sql
  sql/Q_RelatorioSaldo.oracle.sql
  sql/Q_RelatorioSaldo.sqlite.sql
  sql/Q_RelatorioSaldo.postgresql.sql
)
