-- A small ITU BRIFIC database: two circulars, FM/TV and LF/MF assignments
-- with their detail tables. Column defaults fill what a row leaves out.
-- Countries group the rows: F and D the dispatcher codes, HOL a country
-- outside the usual filter, NUL the Null variants, Z the details and faults.
CREATE TABLE circ (circ_no INTEGER, d_pub DATETIME);
INSERT INTO circ VALUES (2810, '2016-01-19 00:00:00');
INSERT INTO circ VALUES (2850, '2017-08-01 00:00:00');

CREATE TABLE fmtv_terra (
    terrakey INTEGER, fragment TEXT, freq_assgn REAL, intent TEXT DEFAULT 'RECORDED',
    ctry TEXT DEFAULT 'F', stn_cls TEXT, adm TEXT DEFAULT 'F', assgn_id INTEGER,
    adm_ref_id TEXT DEFAULT 'REF', site_name TEXT DEFAULT 'SITE',
    long_deg INTEGER DEFAULT 2, long_min INTEGER DEFAULT 30, long_sec REAL DEFAULT 0, long_ew TEXT DEFAULT 'E',
    lat_deg INTEGER DEFAULT 48, lat_min INTEGER DEFAULT 15, lat_sec REAL DEFAULT 0, lat_ns TEXT DEFAULT 'N',
    site_alt REAL DEFAULT 100, hgt_agl REAL DEFAULT 50, polar TEXT DEFAULT 'H',
    erp_dbw REAL DEFAULT 40, erp_h_dbw REAL DEFAULT 40, erp_v_dbw REAL,
    eff_hgtmax REAL DEFAULT 300, bdwdth REAL DEFAULT 180, emi_cls TEXT DEFAULT 'F8EHF',
    d_rcv DATETIME DEFAULT '2001-02-03', d_inuse DATETIME DEFAULT '2002-03-04',
    d_updated DATETIME DEFAULT '2003-04-05 13:14:15'
);
-- The dispatcher codes (assgn_id = terrakey).
INSERT INTO fmtv_terra (terrakey, assgn_id, fragment, freq_assgn, intent, ctry, stn_cls) VALUES
    (1, 1, 'GE84', 98.1, 'RECORDED', 'F', NULL),
    (2, 2, 'GE84', 87.5, 'ADD', 'D', NULL),
    (3, 3, 'GE84', 108, 'MODIFY', 'F', NULL),
    (4, 4, 'GE84', 108.1, 'RECORDED', 'F', NULL),
    (5, 5, 'GE84', 95, 'SUPPRESSED', 'F', NULL),
    (6, 6, 'GE84', 95, 'RECORDED', 'HOL', NULL),
    (7, 7, 'GE89', 200, 'RECORDED', 'F', NULL),
    (8, 8, 'GE89', 600, 'RECORDED', 'F', NULL),
    (9, 9, 'GE06A', 191.5, 'RECORDED', 'F', NULL),
    (10, 10, 'GE06A', 594, 'RECORDED', 'D', NULL),
    (11, 11, 'GE06D', 223.936, 'RECORDED', 'F', 'BC'),
    (12, 12, 'GE06D', 207.5, 'RECORDED', 'F', 'BT'),
    (13, 13, 'GE06D', 850, 'RECORDED', 'D', 'BT'),
    (14, 14, 'GE06D', 900, 'RECORDED', 'D', 'BT'),
    (15, 15, 'NTFD_RR', 99.5, 'RECORDED', 'F', NULL),
    (16, 16, 'NTFD_RR', 225.648, 'ADD', 'F', 'BC'),
    (17, 17, 'NTFD_RR', 205.5, 'RECORDED', 'D', 'BT'),
    (18, 18, 'NTFD_RR', 650, 'MODIFY', 'F', 'BT'),
    (19, 19, 'ge84', 100, 'recorded', 'd', NULL);

-- One assignment with every detail.
INSERT INTO fmtv_terra (terrakey, assgn_id, fragment, freq_assgn, intent, ctry, adm, adm_ref_id, site_name,
    long_deg, long_min, long_sec, long_ew, lat_deg, lat_min, lat_sec, lat_ns, site_alt, hgt_agl, polar,
    erp_dbw, erp_h_dbw, erp_v_dbw, eff_hgtmax, bdwdth, emi_cls, d_rcv, d_inuse, d_updated) VALUES
    (100, 'A100', 'GE84', 89.3, 'MODIFY', 'Z', 'ZZ', 'Z-7', '  Hilltop  ',
     '1', '30', 36, 'W', '51', '2', 3, 'S', 210, 45, 'M',
     50, 47, 47, 250, 200, 'F8EHF', '1999-12-31', '2000-01-15', '2010-06-30 12:00:00');

-- Null variants: Null where a default applies, and the polarisation taken
-- from the powers.
INSERT INTO fmtv_terra (terrakey, assgn_id, fragment, freq_assgn, ctry, polar, erp_h_dbw, erp_v_dbw, site_alt,
    hgt_agl, eff_hgtmax, long_sec, lat_sec, emi_cls, d_inuse, d_updated) VALUES
    (200, 200, 'GE84', 90, 'NUL', NULL, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (201, 201, 'GE84', 90.1, 'NUL', '', NULL, 10, 1, 2, 3, 30, 30, 'F3E', '2005-05-05', '2006-06-06'),
    (202, 202, 'GE84', 90.2, 'NUL', NULL, 10, 10, 1, 2, 3, 0, 0, 'F3E', NULL, NULL),
    (203, 203, 'GE84', 90.3, 'NUL', NULL, NULL, NULL, 1, 2, 3, 0, 0, 'F3E', NULL, NULL),
    (204, 204, 'NTFD_RR', 90.4, 'NUL', 'V', NULL, NULL, 1, 2, 3, 0, 0, 'F3E', NULL, NULL);

-- Faults: a height at bearing 355 and a bandwidth of 0.
INSERT INTO fmtv_terra (terrakey, assgn_id, fragment, freq_assgn, ctry, site_name, bdwdth) VALUES
    (300, 300, 'GE84', 104.8, 'Q', 'Bearing', 180),
    (301, 301, 'GE84', 105.1, 'Q', 'Narrow', 0);

CREATE TABLE fmtv_ant_diag (terrakey INTEGER, azm REAL, polar TEXT, attn REAL);
INSERT INTO fmtv_ant_diag VALUES
    (100, 0, 'H', 3), (100, 5, 'H', 4), (100, 15, 'V', 2), (100, 25, 'V', 6), (100, 350, 'H', 10),
    (100, 355, 'H', 20), (100, 40, 'X', 9), (1, 0, 'H', 1), (300, 355, 'V', 5);

CREATE TABLE fmtv_ant_hgt (terrakey INTEGER, azm REAL, eff_hgt REAL);
INSERT INTO fmtv_ant_hgt VALUES
    (100, 0, 150), (100, 10, 200), (100, 350, 275), (1, 0, 80),
    (300, 0, 120), (300, 355, 130), (300, 10, 140);

CREATE TABLE fmtv_coord (terrakey INTEGER, adm TEXT, coord_st TEXT);
INSERT INTO fmtv_coord VALUES
    (100, 'F', 'OBJECTION BY'), (100, 'F', 'COORD COMPLETED'),
    (100, 'G', ' COORD COMPLETED '),
    (100, 'HOL', 'REQUESTED'),
    (100, 'I', 'COORD COMPLETED'), (100, 'I', 'OBJECTION BY'), (100, 'I', 'REQUESTED');

CREATE TABLE fmtv_rmks (terrakey INTEGER, rmk_text TEXT);
INSERT INTO fmtv_rmks VALUES (100, 'first remark'), (1, 'other'), (100, 'second remark');

CREATE TABLE lfmf_terra (
    terrakey INTEGER, fragment TEXT DEFAULT 'GE75', freq_assgn REAL, intent TEXT DEFAULT 'RECORDED',
    ctry TEXT DEFAULT 'F', adm TEXT DEFAULT 'F', assgn_id INTEGER, adm_ref_id TEXT DEFAULT 'REF',
    site_name TEXT DEFAULT 'SITE',
    long_deg INTEGER DEFAULT 2, long_min INTEGER DEFAULT 30, long_sec REAL DEFAULT 0, long_ew TEXT DEFAULT 'E',
    lat_deg INTEGER DEFAULT 48, lat_min INTEGER DEFAULT 15, lat_sec REAL DEFAULT 0, lat_ns TEXT DEFAULT 'N',
    d_rcv DATETIME DEFAULT '2001-02-03', d_updated DATETIME DEFAULT '2003-04-05'
);
INSERT INTO lfmf_terra (terrakey, assgn_id, fragment, freq_assgn, intent, ctry, site_name) VALUES
    (1, 1, 'GE75', 1215, 'RECORDED', 'F', ' Allouis '),
    (2, 2, 'GE75', 183, 'ADD', 'D', 'Felsberg'),
    (3, 3, 'GE75', 1440, 'MODIFY', 'HOL', 'Marnach'),
    (4, 4, 'RJ81', 1449, 'RECORDED', 'F', 'Other plan'),
    (5, 5, 'GE75', 999, 'SUPPRESSED', 'F', 'Suppressed'),
    (6, 6, 'GE75', 531, 'RECORDED', 'F', 'Bare');

CREATE TABLE lfmf_oper_r13 (terrakey INTEGER, op_prd_cde TEXT, pwr_dbw REAL, bdwdth REAL, ant_hgt_m REAL,
    emi_cls TEXT);
INSERT INTO lfmf_oper_r13 VALUES
    (1, 'HN', 0, 10, 120, 'A3EGN'), (1, 'HJ', 10, 9, NULL, 'A3EGN'),
    (2, 'HJ', 20, 9, 80, NULL), (2, 'H24', NULL, 0, 90, 'A3E');

CREATE TABLE lfmf_coord (terrakey INTEGER, adm TEXT, coord_st TEXT);
INSERT INTO lfmf_coord VALUES (1, 'D', 'OBJECTION BY'), (1, 'D', 'COORD COMPLETED'), (1, 'SUI', 'REQUESTED');

CREATE TABLE lfmf_ref (terrakey INTEGER, op_prd_cde TEXT, azm REAL, dist_u REAL, eu REAL, gw_sw TEXT);
INSERT INTO lfmf_ref VALUES (1, 'HJ', 45, 100, 60, 'GW'), (1, 'HN', 90, 50, 70, 'SW'),
    (2, 'HN', NULL, 12.5, NULL, NULL);

CREATE TABLE lfmf_rmks (terrakey INTEGER, rmk_text TEXT);
INSERT INTO lfmf_rmks VALUES (1, 'day and night'), (2, 'one'), (2, 'two');

UPDATE fmtv_terra SET site_name = NULL WHERE terrakey = 19;
UPDATE fmtv_coord SET adm = NULL WHERE adm = 'G';
UPDATE fmtv_coord SET adm = '' WHERE adm = 'HOL';
UPDATE fmtv_ant_diag SET terrakey = NULL WHERE azm = 350;
UPDATE lfmf_oper_r13 SET bdwdth = NULL WHERE terrakey = 2;
UPDATE lfmf_rmks SET rmk_text = NULL WHERE terrakey = 1;
UPDATE circ SET d_pub = NULL;
INSERT INTO fmtv_terra (terrakey, fragment, freq_assgn) VALUES (NULL, 'GE84', 99);
