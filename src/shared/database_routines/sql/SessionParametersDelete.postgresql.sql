delete from korva_session where name like '*BDE*%'
