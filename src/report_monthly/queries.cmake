# The report's statements, one resource file per statement and dialect.
mc_add_statements(mc_report_monthly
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
