-- The accounting schema and the database's packages on a PostgreSQL server. Runs in one
-- transaction on an empty database and again on an installed one without touching its data.
-- Tables live in korva_fis and korva as on the production server; each package is a schema of
-- its own (PostgreSQL names a function by at most schema.name); the per-session objects are TEMP
-- tables made by korva.iniciar_sessao(). Amounts are exact NUMERIC in currency units.
SET LOCAL client_min_messages = warning;
CREATE SCHEMA IF NOT EXISTS korva_fis;
CREATE SCHEMA IF NOT EXISTS korva;
CREATE SCHEMA IF NOT EXISTS pkg_conta_contabil;
CREATE SCHEMA IF NOT EXISTS pkg_contabilizacao;
CREATE SCHEMA IF NOT EXISTS pkg_inconsistencia_contabil;
CREATE SCHEMA IF NOT EXISTS pkg_korva;
CREATE SCHEMA IF NOT EXISTS pkg_erro;

CREATE TABLE IF NOT EXISTS korva_fis.empresa (
    codigo_empresa      BIGINT PRIMARY KEY,
    razao_social        VARCHAR(120) NOT NULL,
    nome_fantasia       VARCHAR(120),
    cgc                 VARCHAR(18),
    inscricao_estadual  VARCHAR(20),
    logotipo            BYTEA,
    uf                  VARCHAR(20)
);
CREATE TABLE IF NOT EXISTS korva_fis.filial (
    id_filial             BIGINT PRIMARY KEY CHECK (id_filial > 0),
    codigo_empresa        BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    codigo_empresa_filial BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    codigo_filial         INTEGER NOT NULL,
    padrao                INTEGER NOT NULL DEFAULT 1,
    ativo                 INTEGER NOT NULL DEFAULT 1,
    coligada              INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS korva.empresas_permitidas (
    codigo_empresa BIGINT PRIMARY KEY REFERENCES korva_fis.empresa (codigo_empresa)
);
CREATE TABLE IF NOT EXISTS korva_fis.conta_contabil (
    codigo_conta_contabil BIGINT PRIMARY KEY,
    codigo_empresa        BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    classificacao         VARCHAR(40) NOT NULL,
    conta                 BIGINT,
    descricao             VARCHAR(200) NOT NULL,
    ativa                 INTEGER NOT NULL DEFAULT 1,
    codigo_ecd            VARCHAR(255)
);
CREATE TABLE IF NOT EXISTS korva_fis.lancamento_contabil (
    id_lancamento_contabil BIGINT PRIMARY KEY,
    data                   DATE NOT NULL,
    codigo_empresa         BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    origem                 INTEGER NOT NULL DEFAULT 1,
    historico              VARCHAR(500),
    numero                 VARCHAR(255)
);
CREATE TABLE IF NOT EXISTS korva_fis.item_lancamento_contabil (
    id_item                BIGINT PRIMARY KEY,
    id_lancamento_contabil BIGINT NOT NULL REFERENCES korva_fis.lancamento_contabil (id_lancamento_contabil),
    codigo_conta_contabil  BIGINT NOT NULL REFERENCES korva_fis.conta_contabil (codigo_conta_contabil),
    tipo                   CHAR(1) NOT NULL CHECK (tipo IN ('D', 'C')),
    valor                  NUMERIC(17, 2) NOT NULL,
    id_filial              BIGINT REFERENCES korva_fis.filial (id_filial)
);
CREATE TABLE IF NOT EXISTS korva_fis.saldo_conta (
    codigo_conta_contabil BIGINT NOT NULL REFERENCES korva_fis.conta_contabil (codigo_conta_contabil),
    id_filial             BIGINT NOT NULL DEFAULT 0,
    data                  DATE NOT NULL,
    total_debito          NUMERIC(17, 2) NOT NULL DEFAULT 0,
    total_credito         NUMERIC(17, 2) NOT NULL DEFAULT 0,
    PRIMARY KEY (codigo_conta_contabil, id_filial, data)
);
CREATE TABLE IF NOT EXISTS korva_fis.liberacao_fechamento (
    codigo_empresa BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data           DATE NOT NULL,
    reprocessado   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (codigo_empresa, data)
);
CREATE TABLE IF NOT EXISTS korva_fis.saldo_inicial_ecd (
    codigo_empresa        BIGINT NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data_inicial          DATE NOT NULL,
    data_final            DATE NOT NULL,
    data_abertura         DATE NOT NULL,
    codigo_conta_contabil BIGINT NOT NULL REFERENCES korva_fis.conta_contabil (codigo_conta_contabil),
    saldo_centavos        BIGINT NOT NULL,
    PRIMARY KEY (codigo_empresa, data_inicial, data_final, codigo_conta_contabil)
);
-- Columns added since the first installations.
ALTER TABLE korva_fis.empresa ADD COLUMN IF NOT EXISTS uf VARCHAR(20);
ALTER TABLE korva_fis.conta_contabil ADD COLUMN IF NOT EXISTS codigo_ecd VARCHAR(255);
ALTER TABLE korva_fis.lancamento_contabil ADD COLUMN IF NOT EXISTS numero VARCHAR(255);
CREATE OR REPLACE VIEW korva.dual AS SELECT CAST('X' AS VARCHAR(1)) AS dummy;

CREATE INDEX IF NOT EXISTS item_lancamento_conta ON korva_fis.item_lancamento_contabil (codigo_conta_contabil);
CREATE INDEX IF NOT EXISTS item_lancamento_lancamento ON korva_fis.item_lancamento_contabil (id_lancamento_contabil);
CREATE INDEX IF NOT EXISTS lancamento_empresa_data ON korva_fis.lancamento_contabil (codigo_empresa, data);
CREATE INDEX IF NOT EXISTS saldo_conta_data ON korva_fis.saldo_conta (data);
CREATE INDEX IF NOT EXISTS conta_empresa_classificacao ON korva_fis.conta_contabil (codigo_empresa, classificacao COLLATE "C");
CREATE INDEX IF NOT EXISTS filial_empresa ON korva_fis.filial (codigo_empresa);
CREATE INDEX IF NOT EXISTS filial_empresa_filial ON korva_fis.filial (codigo_empresa_filial);

-- Built-ins of the production server that PostgreSQL lacks or answers differently.
-- Those that only compute, or only read the shared tables, are PARALLEL SAFE: one function call
-- without it keeps the whole report query from PostgreSQL's parallel plans.

-- The server's clock; a session may pin it (movcontabil.relogio = 'yyyy-mm-dd hh:mi:ss') so that
-- a report of a given day can be reproduced.
CREATE OR REPLACE FUNCTION korva.sysdate() RETURNS TIMESTAMP(0) LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT COALESCE(CAST(NULLIF(current_setting('movcontabil.relogio', true), '') AS TIMESTAMP(0)),
                    CAST(localtimestamp AS TIMESTAMP(0)))
$$;

CREATE OR REPLACE FUNCTION korva.last_day(p_data DATE) RETURNS DATE LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CAST(date_trunc('month', p_data) + INTERVAL '1 month' - INTERVAL '1 day' AS DATE)
$$;

-- The last day of a month stays the last day of the target month.
CREATE OR REPLACE FUNCTION korva.add_months(p_data DATE, p_meses INTEGER) RETURNS DATE LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN p_data = korva.last_day(p_data) THEN korva.last_day(CAST(p_data + p_meses * INTERVAL '1 month' AS DATE))
                ELSE CAST(p_data + p_meses * INTERVAL '1 month' AS DATE) END
$$;

-- TO_CHAR(n, '09'): a sign position and two digits (' 05', '-05'); '###' when wider.
CREATE OR REPLACE FUNCTION korva.to_char_09(p_numero NUMERIC) RETURNS TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN p_numero IS NULL THEN NULL
                WHEN abs(round(p_numero)) > 99 THEN '###'
                ELSE CASE WHEN round(p_numero) < 0 THEN '-' ELSE ' ' END || lpad(CAST(abs(round(p_numero)) AS TEXT), 2, '0') END
$$;

-- Month names in Portuguese whatever the server's locale: 'Month' capitalised and padded to the
-- longest name (so INITCAP has no accented letter to fold), 'MON' the first three letters in capitals.
CREATE OR REPLACE FUNCTION korva.to_char_month_pt(p_data DATE) RETURNS TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT rpad((ARRAY['Janeiro', 'Fevereiro', 'Março', 'Abril', 'Maio', 'Junho', 'Julho', 'Agosto',
                       'Setembro', 'Outubro', 'Novembro', 'Dezembro'])[CAST(extract(month FROM p_data) AS INTEGER)], 9, ' ')
$$;
CREATE OR REPLACE FUNCTION korva.to_char_mon_pt(p_data DATE) RETURNS TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (ARRAY['JAN', 'FEV', 'MAR', 'ABR', 'MAI', 'JUN', 'JUL', 'AGO', 'SET', 'OUT', 'NOV',
                  'DEZ'])[CAST(extract(month FROM p_data) AS INTEGER)]
$$;

-- The per-session objects: this connection's own rows, never seen by another one.
CREATE OR REPLACE FUNCTION korva.iniciar_sessao() RETURNS VOID LANGUAGE plpgsql AS $$
BEGIN
    SET LOCAL client_min_messages = warning;
    CREATE TEMP TABLE IF NOT EXISTS korva_session (
        name    VARCHAR(100),
        c_value VARCHAR(4000),
        n_value NUMERIC
    );
    CREATE TEMP TABLE IF NOT EXISTS clausula_in (
        chave    INTEGER NOT NULL,
        numero   NUMERIC,
        data     TIMESTAMP(0),
        caracter VARCHAR(4000)
    );
    CREATE INDEX IF NOT EXISTS clausula_in_chave ON pg_temp.clausula_in (chave);
    CREATE TEMP TABLE IF NOT EXISTS inconsistencia_contabilizacao (
        codigo_empresa BIGINT,
        data           DATE,
        chave          BIGINT,
        especie        VARCHAR(100),
        documento      VARCHAR(100),
        descricao_erro VARCHAR(4000)
    );
    CREATE TEMP TABLE IF NOT EXISTS inconsistencia_pendente (
        codigo_empresa BIGINT,
        data           DATE,
        chave          BIGINT,
        especie        VARCHAR(100),
        documento      VARCHAR(100),
        descricao_erro VARCHAR(4000)
    );
END
$$;

-- Dates and numbers travel as typed values here; the call prepares the session's objects, so a
-- host connection the library attaches to is usable after it.
CREATE OR REPLACE FUNCTION korva.set_nls_parameters() RETURNS VOID LANGUAGE sql AS $$
    SELECT korva.iniciar_sessao()
$$;

-- Package PKG_CONTA_CONTABIL.

-- Level of a dotted classification: the number of its parts ('1' is 1, '1.1.01' is 3).
CREATE OR REPLACE FUNCTION pkg_conta_contabil.nivel(p_classificacao TEXT) RETURNS INTEGER LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT length(p_classificacao) - length(replace(p_classificacao, '.', '')) + 1
$$;

-- 1 when another account of the same company sits below this one in the chart, else 0.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.possui_filhos(p_conta BIGINT) RETURNS INTEGER LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN p_conta IS NULL THEN NULL
                WHEN EXISTS (SELECT 1 FROM korva_fis.conta_contabil p, korva_fis.conta_contabil f
                             WHERE p.codigo_conta_contabil = p_conta
                             AND f.codigo_empresa = p.codigo_empresa
                             -- the children's classifications sort between 'x.' and 'x/' byte-wise:
                             -- a range the index answers, where LIKE with a computed pattern scans
                             AND f.classificacao COLLATE "C" >= (p.classificacao || '.') COLLATE "C"
                             AND f.classificacao COLLATE "C" < (p.classificacao || '/') COLLATE "C") THEN 1
                ELSE 0 END
$$;

-- Balance of one account and one branch strictly before a date, debit positive. The branch
-- argument is the branch identifier plus one (1 is the head office); the last three arguments
-- are accepted and ignored.
CREATE OR REPLACE FUNCTION pkg_conta_contabil.saldo_anterior(p_conta BIGINT, p_antes_de DATE, p_filial BIGINT,
        a NUMERIC, b NUMERIC, c NUMERIC) RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_conta IS NULL OR p_antes_de IS NULL OR p_filial IS NULL THEN NULL
                ELSE (SELECT COALESCE(SUM(s.total_debito - s.total_credito), 0)
                      FROM korva_fis.saldo_conta s
                      WHERE s.codigo_conta_contabil = p_conta
                      AND s.id_filial = p_filial - 1
                      AND s.data < p_antes_de) END
$$;

-- Package PKG_CONTABILIZACAO: days whose closing was released and not yet reprocessed for a
-- company, from a date onwards, as one text 'dd/mm/yyyy, dd/mm/yyyy'; null when there are none.
CREATE OR REPLACE FUNCTION pkg_contabilizacao.verifica_liberacao(p_empresa BIGINT, p_desde DATE) RETURNS TEXT
        LANGUAGE sql STABLE AS $$
    SELECT string_agg(to_char(dia, 'DD/MM/YYYY'), ', ' ORDER BY dia)
    FROM (SELECT DISTINCT l.data dia FROM korva_fis.liberacao_fechamento l
          WHERE l.codigo_empresa = p_empresa AND l.data >= p_desde AND l.reprocessado = 0) d
$$;

-- Package PKG_KORVA: the session's current company.
CREATE OR REPLACE FUNCTION pkg_korva.get_empresa() RETURNS BIGINT LANGUAGE sql STABLE AS $$
    SELECT CAST(NULLIF(current_setting('korva.empresa', true), '') AS BIGINT)
$$;
CREATE OR REPLACE FUNCTION pkg_korva.set_empresa(p_empresa NUMERIC) RETURNS VOID LANGUAGE sql AS $$
    SELECT CAST(set_config('korva.empresa', COALESCE(CAST(CAST(p_empresa AS BIGINT) AS TEXT), ''), false) AS VOID)
$$;

-- Package PKG_INCONSISTENCIA_CONTABIL: the posting stages its inconsistencies in
-- inconsistencia_pendente; recording copies them into the list the user sees.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS BIGINT LANGUAGE plpgsql AS $$
DECLARE
    gravadas BIGINT;
BEGIN
    PERFORM korva.iniciar_sessao();
    DELETE FROM pg_temp.inconsistencia_contabilizacao;
    INSERT INTO pg_temp.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro FROM pg_temp.inconsistencia_pendente;
    GET DIAGNOSTICS gravadas = ROW_COUNT;
    RETURN gravadas;
END
$$;
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS VOID LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva.iniciar_sessao();
    DELETE FROM pg_temp.inconsistencia_pendente;
END
$$;

-- Package PKG_ERRO: a technical error text in the user's words.
CREATE OR REPLACE FUNCTION pkg_erro.mensagem_erro(p_texto TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN p_texto IS NULL THEN NULL
        WHEN p_texto LIKE '%CTB_ONLINE%' THEN 'Não foi possível concluir a contabilização on-line: existem inconsistências a corrigir.'
        WHEN p_texto LIKE '%ORA-00001%' OR p_texto LIKE '%duplicate key value%' OR p_texto LIKE '%23505%'
            THEN 'Registro duplicado: já existe um registro com os mesmos dados de identificação.'
        WHEN p_texto LIKE '%ORA-02291%' OR p_texto LIKE '%is not present in table%'
            THEN 'Registro relacionado não encontrado: o código informado não existe no cadastro de origem.'
        WHEN p_texto LIKE '%ORA-02292%' OR p_texto LIKE '%is still referenced from table%'
            THEN 'O registro não pode ser excluído ou alterado porque existem outros registros que dependem dele.'
        WHEN p_texto LIKE '%ORA-01400%' OR p_texto LIKE '%violates not-null constraint%' THEN 'Campo obrigatório não informado.'
        WHEN p_texto LIKE '%ORA-01722%' OR p_texto LIKE '%invalid input syntax for type%'
            THEN 'Número inválido: um valor informado não é um número válido.'
        WHEN p_texto LIKE '%ORA-01843%' THEN 'Data inválida: o mês informado não é válido.'
        WHEN p_texto LIKE '%ORA-01847%' OR p_texto LIKE '%date/time field value out of range%'
            THEN 'Data inválida: o dia deve estar entre 1 e o último dia do mês.'
        WHEN p_texto LIKE '%ORA-01858%' THEN 'Data inválida: foi informado um caractere não numérico onde se esperava um número.'
        WHEN p_texto LIKE '%ORA-01861%' THEN 'Data inválida: o valor não corresponde ao formato de data esperado.'
        WHEN p_texto LIKE '%ORA-00054%' OR p_texto LIKE '%could not obtain lock%'
            THEN 'O registro está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente.'
        WHEN p_texto LIKE '%ORA-01031%' OR p_texto LIKE '%permission denied%'
            THEN 'Usuário sem permissão suficiente para executar esta operação.'
        WHEN p_texto LIKE '%violates check constraint%' THEN 'Valor não permitido para um dos campos informados.'
        ELSE p_texto END
$$;

-- Unqualified names (the session tables, DUAL, the built-ins above) resolve for every session of
-- this database.
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = korva_fis, korva, public', current_database());
END
$$;
SET search_path = korva_fis, korva, public;
