SELECT trim(korva_fis.pkg_contabilizacao.verifica_liberacao(:codigo_empresa, :data_inicial)) datas FROM dual
