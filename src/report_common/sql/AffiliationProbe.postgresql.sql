select 1 from korva_fis.filial
where codigo_empresa_filial = :codigo_empresa
and coligada = 1
