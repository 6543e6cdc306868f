select 1 from filial
where codigo_empresa_filial = :codigo_empresa
and coligada = 1
