SELECT NULLIF(trim(pkg_contabilizacao.verifica_liberacao(:codigo_empresa, CAST(:data_inicial AS DATE))), '') datas FROM dual
