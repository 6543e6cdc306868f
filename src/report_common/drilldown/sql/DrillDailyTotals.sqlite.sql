-- The daily totals behind one opening balance of the balance layout, chosen by the rules of the
-- report (every day before the month, the branches of the run, written in as integers, the accounts rolled up as printed).
-- No quotes or colons in these comments: the parameter parser does not skip comments.
SELECT S.DATA "Data",
       IFNULL(B.CODIGO_FILIAL, 0) "Filial",
       F.CLASSIFICACAO || ' - ' || F.DESCRICAO "Conta",
       S.TOTAL_DEBITO "Débito",
       S.TOTAL_CREDITO "Crédito"
FROM SALDO_CONTA S
JOIN CONTA_CONTABIL F ON F.CODIGO_CONTA_CONTABIL = S.CODIGO_CONTA_CONTABIL
LEFT JOIN FILIAL B ON B.ID_FILIAL = S.ID_FILIAL
WHERE S.DATA < :DATA_SALDO
AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA_MATRIZ
AND F.ATIVA BETWEEN :CONTA_INATIVA AND 1
AND F.CLASSIFICACAO LIKE IFNULL(:CLASSIFICACAO, '') || '%'
AND (F.CLASSIFICACAO = :CONTA OR (:TODOS_NIVEIS = 1 AND F.CLASSIFICACAO LIKE :CONTA || '%'))
AND IFNULL(S.ID_FILIAL,0) IN ({{ID_FILIAIS}})
AND NOT (:NAO_RELACIONAR_MES_ATUAL = 1 AND TO_CHAR_MMYYYY(:DATA_SALDO) = TO_CHAR_MMYYYY(SYSDATE()))
ORDER BY S.DATA, F.CLASSIFICACAO, IFNULL(B.CODIGO_FILIAL, 0)
