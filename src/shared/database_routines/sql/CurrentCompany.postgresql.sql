select PKG_KORVA.Get_Empresa() EMPRESA from dual
