select GET_EMPRESA() EMPRESA from dual
