-- The five test tables of a GE84PLN database, each holding a row of an
-- earlier run that an export replaces.
CREATE TABLE test_fmtv_terra (
    terrakey INTEGER, intent TEXT, fragment TEXT, assgn_id TEXT, adm_ref_id TEXT, notice_typ TEXT,
    adm TEXT, ctry TEXT, addr_code TEXT, freq_assgn REAL, d_adm_ntc TEXT, d_inuse TEXT, stn_cls TEXT,
    tran_sys TEXT, bdwdth REAL, hgt_agl REAL, eff_hgtmax REAL, erp_dbw REAL, erp_h_dbw REAL,
    erp_v_dbw REAL, polar TEXT, ant_dir TEXT, site_name TEXT,
    long_deg INTEGER, long_ew TEXT, long_min INTEGER, long_sec INTEGER,
    lat_deg INTEGER, lat_ns TEXT, lat_min INTEGER, lat_sec INTEGER,
    long_rdn REAL, lat_rdn REAL, long_dec REAL, lat_dec REAL, site_alt REAL, is_notice TEXT,
    remarks TEXT
);
CREATE TABLE test_fmtv_ant_diag (terrakey INTEGER, azm INTEGER, polar TEXT, attn REAL);
CREATE TABLE test_fmtv_ant_hgt (terrakey INTEGER, azm INTEGER, eff_hgt REAL);
CREATE TABLE test_fmtv_coord (
    terrakey INTEGER, adm TEXT, coord_prov TEXT, coord_st TEXT, src_status TEXT, decl_affct TEXT
);
CREATE TABLE test_fmtv_op_prd (terrakey INTEGER, hh_on TEXT, hh_off TEXT);

INSERT INTO test_fmtv_terra (terrakey, site_name) VALUES (1, 'OLD');
INSERT INTO test_fmtv_ant_diag VALUES (1, 0, 'H', 3);
INSERT INTO test_fmtv_ant_hgt VALUES (1, 0, 100);
INSERT INTO test_fmtv_coord VALUES (1, 'F', 'COORD', 'NOT COORDINATED', 'ITU', 'ITU');
INSERT INTO test_fmtv_op_prd VALUES (1, '0000', '2400');
