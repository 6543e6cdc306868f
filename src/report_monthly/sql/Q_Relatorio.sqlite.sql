-- Same rows as the production text, another plan: the qualifying entry lines are summed in one pass,
-- without sorting, into the twelve months of their accounts (SUM_BY_ACCOUNT_MONTH, a number naming
-- the sums of every account), then the chart of the head office is rolled up in one pass
-- (ROLLUP_CHART, which finds the sums of each account by its code): each listed account takes the
-- sums of every account whose classification begins with its own, or, without all levels, of the accounts of
-- its classification. ROLLED_UP gives the result back in classification order, each month rounded
-- once to the cent and the total from the unrounded months, so the rows need no sorting. Sums are
-- exact, as integer ten-thousandths. The month the user leaves out of the report (the current one)
-- is summed as zero, so its account is still listed.
-- The entry date is compared as plain text (+L.DATA drops the column affinity), so the text bounds
-- are not tried as numbers on every line.
-- No quotes or colons in these comments: the parameter parser does not skip comments.
WITH
LINHAS AS (
SELECT I.CODIGO_CONTA_CONTABIL CODIGO, L.DATA,
       CASE WHEN typeof(I.VALOR) NOT IN ('real', 'integer', 'null')
            THEN NOT_A_NUMBER('ITEM_LANCAMENTO_CONTABIL.VALOR', 'ID_ITEM', I.ID_ITEM, I.VALOR)
            WHEN :NAO_RELACIONAR_MES_ATUAL = 1 AND TO_CHAR_MMYYYY(L.DATA) = TO_CHAR_MMYYYY(SYSDATE()) THEN 0
            WHEN I.TIPO = 'D' THEN I.VALOR ELSE -I.VALOR END VALOR
FROM ITEM_LANCAMENTO_CONTABIL I NOT INDEXED
CROSS JOIN LANCAMENTO_CONTABIL L ON L.ID_LANCAMENTO_CONTABIL = I.ID_LANCAMENTO_CONTABIL
WHERE +L.DATA BETWEEN :P_DATA_INICIAL AND :P_DATA_FINAL
AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA
AND IFNULL(I.ID_FILIAL,0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 1)
AND (((:SEM_MOVIMENTO = 'S') AND ((I.VALOR <> 0)))
OR   (:SEM_MOVIMENTO = 'N'))
AND ((:DESC_ENCERRAMENTO_EXERCICIO = 1 AND L.ORIGEM <> 9)
OR   :DESC_ENCERRAMENTO_EXERCICIO = 0)
),
MESES AS MATERIALIZED (
SELECT SUM_BY_ACCOUNT_MONTH(VALOR, CODIGO, DATA, :DATA_FINAL) SOMAS
FROM LINHAS
),
ROLADO AS MATERIALIZED (
SELECT ROLLUP_CHART(C.CLASSIFICACAO, C.CODIGO_CONTA_CONTABIL,
                    CASE WHEN C.CLASSIFICACAO LIKE IFNULL(:CLASSIFICACAO, '') || '%' THEN M.SOMAS END,
                    C.CLASSIFICACAO <> '' AND NIVEL(C.CLASSIFICACAO) <= IFNULL(:NIVEL, NIVEL(C.CLASSIFICACAO)),
                    /*NIVEISTRUE(I)*/ 1 /*NIVEISTRUE(F)*/ /*NIVEISFALSE(I)*/ 0 /*NIVEISFALSE(F)*/,
                    :DATA_FINAL) ROLAGEM
FROM MESES M
CROSS JOIN CONTA_CONTABIL C
WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA_MATRIZ
AND C.ATIVA BETWEEN :CONTA_INATIVA AND 1
)
SELECT V.NIVEL, V.CONTA, V.CLASSIFICACAO, V.DESCR,
       V.MES_11, V.MES_10, V.MES_9, V.MES_8, V.MES_7, V.MES_6, V.MES_5, V.MES_4, V.MES_3, V.MES_2, V.MES_1, V.MES_ATUAL,
       DECODE(:TODOS_NIVEIS, 0, V.DESCR, IFNULL(RPAD_ORA(' ',(4*(V.NIVEL-1))),'')||V.DESCR) DESCRICAO,
       TRIM(USER()) USUARIO,
       CASE WHEN MES_11 < 0 THEN 'C'
       WHEN MES_11 > 0 THEN 'D'
       ELSE '_' END MES_11F,
       MES_10,
       CASE WHEN MES_10 < 0 THEN 'C'
       WHEN MES_10 > 0 THEN 'D'
       ELSE '_' END MES_10F,
       MES_9,
       CASE WHEN MES_9 < 0 THEN 'C'
       WHEN MES_9 > 0 THEN 'D'
       ELSE '_' END MES_9F,
       MES_8,
       CASE WHEN MES_8 < 0 THEN 'C'
       WHEN MES_8 > 0 THEN 'D'
       ELSE '_' END MES_8F,
       MES_7,
       CASE WHEN MES_7 < 0 THEN 'C'
       WHEN MES_7 > 0 THEN 'D'
       ELSE '_' END MES_7F,
       MES_6,
       CASE WHEN MES_6 < 0 THEN 'C'
       WHEN MES_6 > 0 THEN 'D'
       ELSE '_' END MES_6F,
       MES_5,
       CASE WHEN MES_5 < 0 THEN 'C'
       WHEN MES_5 > 0 THEN 'D'
       ELSE '_' END MES_5F,
       MES_4,
       CASE WHEN MES_4 < 0 THEN 'C'
       WHEN MES_4 > 0 THEN 'D'
       ELSE '_' END MES_4F,
       MES_3,
       CASE WHEN MES_3 < 0 THEN 'C'
       WHEN MES_3 > 0 THEN 'D'
       ELSE '_' END MES_3F,
       MES_2,
       CASE WHEN MES_2 < 0 THEN 'C'
       WHEN MES_2 > 0 THEN 'D'
       ELSE '_' END MES_2F,
       MES_1,
       CASE WHEN MES_1 < 0 THEN 'C'
       WHEN MES_1 > 0 THEN 'D'
       ELSE '_' END MES_1F,
       MES_ATUAL,
       CASE WHEN MES_ATUAL < 0 THEN 'C'
       WHEN MES_ATUAL > 0 THEN 'D'
       ELSE '_' END MES_ATUALF,
       VALOR_TOTAL,
       CASE WHEN VALOR_TOTAL < 0 THEN 'C'
       WHEN VALOR_TOTAL > 0 THEN 'D'
       ELSE '_' END VALOR_TOTALF
FROM (
SELECT R.CODIGO,
       NIVEL(C.CLASSIFICACAO) NIVEL,
       DECODE(POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL),0,C.CONTA) CONTA,
       R.CLASSIFICACAO,
       IFNULL(RPAD_ORA('_',(1*(NIVEL(C.CLASSIFICACAO)-1))),'')||C.DESCRICAO DESCR,
       R.MES_11, R.MES_10, R.MES_9, R.MES_8, R.MES_7, R.MES_6, R.MES_5, R.MES_4, R.MES_3, R.MES_2, R.MES_1, R.MES_ATUAL,
       R.VALOR_TOTAL
FROM ROLLED_UP((SELECT ROLAGEM FROM ROLADO)) R
CROSS JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = R.CODIGO
)V
WHERE V.NIVEL <= NVL(:NIVEL, 9999)
ORDER BY V.CLASSIFICACAO, V.CODIGO
