SELECT NULLIF(trim(VERIFICA_LIBERACAO(:codigo_empresa, :data_inicial)), '') datas FROM dual
