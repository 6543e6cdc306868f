SELECT 'primeira' AS ORIGEM
