select RAZAO_SOCIAL NOME from EMPRESA WHERE Codigo_Empresa=:empresa
