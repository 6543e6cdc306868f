select pkg_erro.mensagem_erro(CAST(:1 AS TEXT)) mensagem from dual
