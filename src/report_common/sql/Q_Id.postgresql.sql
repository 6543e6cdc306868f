select f.id_filial, f.codigo_filial || '-' || e.razao_social razao_filial
from korva_fis.filial f, korva_fis.empresa e
where f.codigo_empresa_filial = e.codigo_empresa
and f.codigo_empresa = :codigo_empresa
and f.codigo_filial = CAST(TRIM(CAST(:codigo_filial AS TEXT)) AS NUMERIC)
and f.ativo = 1
union all
select 0, '< Matriz >'
from dual
where CAST(TRIM(CAST(:codigo_filial AS TEXT)) AS NUMERIC) = 0
