select f.id_filial, f.codigo_filial || '-' || e.razao_social razao_filial
from filial f, empresa e
where TO_CHAR_09(:codigo_filial) IS NOT NULL
and f.codigo_empresa_filial = e.codigo_empresa
and f.codigo_empresa = :codigo_empresa
and f.codigo_filial = CAST(TRIM(:codigo_filial) AS NUMERIC)
and f.ativo = 1
union all
select 0, '< Matriz >'
from dual
where TO_CHAR_09(:codigo_filial) IS NOT NULL
and CAST(TRIM(:codigo_filial) AS NUMERIC) = 0
