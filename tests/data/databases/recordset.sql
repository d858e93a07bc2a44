-- Small tables for the record-set tests: one with a primary key, one without.
CREATE TABLE items (
    id INTEGER PRIMARY KEY,
    name TEXT,
    freq REAL,
    code TEXT,
    d_rcv DATETIME,
    flag BOOLEAN,
    note TEXT DEFAULT 'none'
);
INSERT INTO items VALUES (1, 'Alpha', 87.5, 'GE84', '2021-12-02', 1, 'first');
INSERT INTO items VALUES (2, 'Bravo', 108, 'GE84', '1999-01-31 13:45:10', 0, '');
INSERT INTO items VALUES (3, 'Charlie', 0, 'ge06d', NULL, NULL, NULL);
INSERT INTO items VALUES (4, 'O''Brien', 95.1, 'GE84', '2000-02-29', 1, 'quote');
INSERT INTO items VALUES (5, '', 87.5, 'NTFD_RR', '2010-06-15', 0, 'empty name');

CREATE TABLE STATION2 (
    CALL_SIGN TEXT,
    ADDRESS TEXT,
    Frequency REAL,
    Altitude INTEGER,
    Status TEXT DEFAULT '1'
);
INSERT INTO STATION2 VALUES ('ID:1', 'Wrotham', 91.3, 137, '1');
INSERT INTO STATION2 VALUES ('ID:2', 'Crystal Palace', 89.1, 110, '0');
INSERT INTO STATION2 VALUES ('ID:3', 'Sutton Coldfield', 88.3, 245, NULL);
