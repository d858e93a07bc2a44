CREATE TABLE circ (circ_no INTEGER, d_pub DATETIME);
INSERT INTO circ VALUES (1, '2020-01-01');
CREATE TABLE fmtv_terra (terrakey INTEGER, fragment TEXT, freq_assgn REAL, intent TEXT, ctry TEXT);
INSERT INTO fmtv_terra VALUES (1, 'GE84', 98, 'RECORDED', 'F'), (1, 'GE84', 99, 'ADD', 'F');
CREATE TABLE lfmf_terra (terrakey INTEGER, fragment TEXT, intent TEXT, ctry TEXT);
INSERT INTO lfmf_terra VALUES (7, 'GE75', 'ADD', 'D');
CREATE TABLE lfmf_oper_r13 (terrakey INTEGER);
