select codigo_empresa from (
select codigo_empresa
from filial
where codigo_empresa_filial = :codigo_empresa
union all
select codigo_empresa
from empresa
where codigo_empresa = :codigo_empresa
) limit 1
