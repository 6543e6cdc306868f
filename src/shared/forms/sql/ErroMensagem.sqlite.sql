select MENSAGEM_ERRO(:1) mensagem from dual
